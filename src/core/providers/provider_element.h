#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class ProviderContainer;
class ProviderElementBase;

/// A family argument, type-erased so elements of any family share one lookup table.
class FamilyArgBase
{
public:
    virtual ~FamilyArgBase() = default;
    [[nodiscard]] virtual size_t hash() const = 0;
    [[nodiscard]] virtual bool equals(const FamilyArgBase &other) const = 0;
};

template <typename A> class FamilyArg final : public FamilyArgBase
{
public:
    explicit FamilyArg(A value)
        : m_value(std::move(value))
    { }
    [[nodiscard]] size_t hash() const override { return qHash(m_value); }
    [[nodiscard]] bool equals(const FamilyArgBase &other) const override
    {
        const auto *same = dynamic_cast<const FamilyArg<A> *>(&other);
        return same && same->m_value == m_value;
    }

private:
    A m_value;
};

/// Identifies one element: the provider object, plus the argument for a family member.
struct ProviderKey
{
    const void *provider = nullptr;
    std::shared_ptr<const FamilyArgBase> arg;

    friend bool operator==(const ProviderKey &a, const ProviderKey &b)
    {
        if (a.provider != b.provider || bool(a.arg) != bool(b.arg)) {
            return false;
        }
        return !a.arg || a.arg->equals(*b.arg);
    }
    friend size_t qHash(const ProviderKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.provider, key.arg ? key.arg->hash() : 0);
    }
};

/// RAII handle on a listener: dropping it is unwatching. Move-only.
class ProviderSubscription
{
public:
    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<ProviderElementBase> element, int id);
    ProviderSubscription(ProviderSubscription &&other) noexcept;
    ProviderSubscription &operator=(ProviderSubscription &&other) noexcept;
    ProviderSubscription(const ProviderSubscription &) = delete;
    ProviderSubscription &operator=(const ProviderSubscription &) = delete;
    ~ProviderSubscription();

    void reset();
    [[nodiscard]] bool isActive() const { return !m_element.expired(); }

private:
    std::weak_ptr<ProviderElementBase> m_element;
    int m_id = 0;
};

/// The live state of one provider (or one family member) inside a container.
class ProviderElementBase : public QObject, public std::enable_shared_from_this<ProviderElementBase>
{
    Q_OBJECT

public:
    ProviderElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose);
    ~ProviderElementBase() override;

    [[nodiscard]] const ProviderKey &key() const { return m_key; }
    [[nodiscard]] bool autoDispose() const { return m_autoDispose; }
    [[nodiscard]] int listenerCount() const { return int(m_listeners.size()); }
    [[nodiscard]] quint64 creationOrder() const { return m_creationOrder; }

    int addListener(std::function<void()> onChange);
    void removeListener(int id);

    /// Tells every listener, then emits changed().
    void notifyListeners();

    /// A provider this one watched has changed; async elements recompute.
    virtual void dependencyChanged() { }

    /// Keeps a dependency's subscription for as long as the computation `generation` is current.
    void addDependency(quint64 generation, ProviderSubscription subscription);
    [[nodiscard]] quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void changed();

protected:
    /// Starts a new generation: drops the dependencies the previous computation registered.
    quint64 nextGeneration();

    ProviderContainer &m_container;

private:
    struct Listener
    {
        int id;
        std::function<void()> onChange;
        bool active = true;
    };

    ProviderKey m_key;
    bool m_autoDispose;
    quint64 m_creationOrder;
    quint64 m_generation = 0;
    int m_nextListenerId = 1;
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::vector<ProviderSubscription> m_dependencies;
};
