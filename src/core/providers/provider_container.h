/*
 * Creates, shares, recomputes and drops values that are looked up by provider. A read or listen
 * turns the provider into a key, and element() finds the live element for it or builds one,
 * preferring an override. For an asynchronous element start() runs the computation with a Ref,
 * drive() awaits it, and settle() stores the result and notifies unless a newer generation has
 * begun. A change in what the computation watches through that Ref reaches dependencyChanged(),
 * which starts it again. Keys and overrides go by a provider's address, so providers must stay in
 * place while in use.
 */
#pragma once

// The dependency container of named providers.
//
// Providers are global, immutable descriptions ("how to make it"); a ProviderContainer holds
// their live elements ("what was made"). Kinds:
//   ServiceProvider<T>    a keep-alive object (a client, a repository)
//   StateProvider<T>      a keep-alive state cell
//   NotifierProvider<N>   a keep-alive controller with an immutable state (StateNotifier)
//   FutureProvider<T>     an asynchronous value; FutureFamily<T, A> keys one per argument
// Asynchronous providers are disposed once nobody listens (unless made keep-alive) and
// computed from scratch on the next watch; all watchers share one computation in flight.

#include "core/await_signal.h"
#include "core/providers/async_value.h"
#include "core/providers/provider_element.h"
#include "core/providers/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <concepts>
#include <stdexcept>

class ProviderContainer;
template <typename T> class StateProvider;
template <typename N> class NotifierProvider;
template <typename T> class AsyncProvider;

/// What a computation of an asynchronous provider sees: other providers to read or watch.
/// Watching makes the computation start again (showing loading) when the watched one changes.
class Ref
{
public:
    Ref(ProviderContainer &container, std::weak_ptr<ProviderElementBase> element,
        quint64 generation)
        : m_container(&container)
        , m_element(std::move(element))
        , m_generation(generation)
    { }

    [[nodiscard]] ProviderContainer &container() const { return *m_container; }
    /// False once a newer computation of the same provider has started, or it was disposed.
    [[nodiscard]] bool isCurrent() const;

    // Records no dependency: a later change of what was read does not start the computation again.
    template <typename P> decltype(auto) read(const P &provider) const;
    template <typename T> T watch(const StateProvider<T> &provider) const;
    template <typename N, typename Select>
    auto watch(const NotifierProvider<N> &provider, Select select) const;
    template <typename T> QCoro::Task<T> watch(AsyncProvider<T> provider) const;

private:
    void depend(ProviderSubscription subscription) const;

    ProviderContainer *m_container;
    // Weak, because the Ref lives inside the running computation: a strong pointer would keep a
    // disposed element alive until that computation ended.
    std::weak_ptr<ProviderElementBase> m_element;
    quint64 m_generation;
};

// ---- provider kinds ---------------------------------------------------------------------

enum class Lifetime { AutoDispose, KeepAlive };

template <typename T> class ServiceProvider
{
public:
    using Factory = std::function<std::unique_ptr<T>(ProviderContainer &)>;
    explicit ServiceProvider(Factory factory)
        : m_factory(std::move(factory))
    { }
    // The provider's own address is its identity, so a copy of a provider would be a different
    // one, with a separate element and separate overrides.
    [[nodiscard]] ProviderKey key() const { return { this, nullptr }; }
    [[nodiscard]] const Factory &factory() const { return m_factory; }

private:
    Factory m_factory;
};

template <typename T> class StateProvider
{
public:
    /// An auto-disposed cell goes once nothing listens, and starts again from `initial`.
    explicit StateProvider(T initial, Lifetime lifetime = Lifetime::KeepAlive)
        : m_initial(std::move(initial))
        , m_lifetime(lifetime)
    { }
    [[nodiscard]] ProviderKey key() const { return { this, nullptr }; }
    [[nodiscard]] const T &initial() const { return m_initial; }
    [[nodiscard]] bool autoDispose() const { return m_lifetime == Lifetime::AutoDispose; }

private:
    T m_initial;
    Lifetime m_lifetime;
};

template <typename N> class NotifierProvider
{
public:
    using Factory = std::function<std::unique_ptr<N>(ProviderContainer &)>;
    explicit NotifierProvider(Factory factory)
        : m_factory(std::move(factory))
    { }
    [[nodiscard]] ProviderKey key() const { return { this, nullptr }; }
    [[nodiscard]] const Factory &factory() const { return m_factory; }

private:
    Factory m_factory;
};

/// One asynchronous value: a FutureProvider, or one member of a FutureFamily.
template <typename T> class AsyncProvider
{
public:
    using Compute = std::function<QCoro::Task<T>(Ref)>;
    /// Chooses the computation, honouring the container's overrides.
    using Resolve = std::function<Compute(const ProviderContainer &)>;

    // The key is stored rather than taken from this, so copies of the handle, such as those passed
    // by value into future(), lead to the same element.
    AsyncProvider(ProviderKey key, Resolve resolve, Lifetime lifetime)
        : m_key(std::move(key))
        , m_resolve(std::move(resolve))
        , m_lifetime(lifetime)
    { }
    [[nodiscard]] const ProviderKey &key() const { return m_key; }
    [[nodiscard]] Compute compute(const ProviderContainer &container) const
    {
        // Called when read() builds the element, which then keeps the chosen computation; an
        // override set later does not reach a live element.
        return m_resolve(container);
    }
    [[nodiscard]] bool autoDispose() const { return m_lifetime == Lifetime::AutoDispose; }

private:
    ProviderKey m_key;
    Resolve m_resolve;
    Lifetime m_lifetime;
};

template <typename T> class FutureProvider : public AsyncProvider<T>
{
public:
    using Compute = typename AsyncProvider<T>::Compute;

    explicit FutureProvider(Compute compute, Lifetime lifetime = Lifetime::AutoDispose);
    // Not copyable: the resolver holds a pointer to this object, and a copy would go on looking up
    // the original's override and computation.
    FutureProvider(const FutureProvider &) = delete;
    FutureProvider &operator=(const FutureProvider &) = delete;

private:
    Compute m_compute;
};

template <typename T, typename A> class FutureFamily
{
public:
    /// Takes the argument by value: it is copied into the coroutine frame.
    using Compute = std::function<QCoro::Task<T>(Ref, A)>;

    explicit FutureFamily(Compute compute, Lifetime lifetime = Lifetime::AutoDispose)
        : m_compute(std::move(compute))
        , m_lifetime(lifetime)
    { }
    FutureFamily(const FutureFamily &) = delete;
    FutureFamily &operator=(const FutureFamily &) = delete;

    [[nodiscard]] AsyncProvider<T> operator()(A arg) const;

private:
    Compute m_compute;
    Lifetime m_lifetime;
};

// ---- elements ---------------------------------------------------------------------------

template <typename T> class ServiceElement final : public ProviderElementBase
{
public:
    ServiceElement(ProviderContainer &container, ProviderKey key, std::unique_ptr<T> object)
        : ProviderElementBase(container, std::move(key), false)
        , m_object(std::move(object))
    { }
    [[nodiscard]] T &object() const { return *m_object; }

private:
    std::unique_ptr<T> m_object;
};

template <typename T> class StateElement final : public ProviderElementBase
{
public:
    StateElement(ProviderContainer &container, ProviderKey key, T initial, bool autoDispose)
        : ProviderElementBase(container, std::move(key), autoDispose)
        , m_value(std::move(initial))
    { }
    [[nodiscard]] const T &value() const { return m_value; }
    void setValue(T value)
    {
        // With a comparable T, setting the value already held (5 over 5) notifies nobody; a T
        // without == notifies on every set, as a change cannot be ruled out.
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value) {
                return;
            }
        }
        m_value = std::move(value);
        notifyListeners();
    }

private:
    T m_value;
};

template <typename N> class NotifierElement final : public ProviderElementBase
{
public:
    NotifierElement(ProviderContainer &container, ProviderKey key, std::unique_ptr<N> notifier)
        : ProviderElementBase(container, std::move(key), false)
        , m_notifier(std::move(notifier))
    {
        QObject::connect(m_notifier.get(), &StateNotifierBase::stateChanged, this,
            &ProviderElementBase::notifyListeners);
    }
    [[nodiscard]] N &notifier() const { return *m_notifier; }

private:
    std::unique_ptr<N> m_notifier;
};

template <typename T> class AsyncElement final : public ProviderElementBase
{
public:
    // First starts from plain loading and notifies nobody about it; Invalidate keeps an earlier
    // result readable; DependencyChanged drops it, since it was computed from inputs that have
    // changed.
    enum class Reason { First, Invalidate, DependencyChanged };

    AsyncElement(ProviderContainer &container, ProviderKey key, bool autoDispose,
        typename AsyncProvider<T>::Compute compute)
        : ProviderElementBase(container, std::move(key), autoDispose)
        , m_compute(std::move(compute))
    { }

    [[nodiscard]] const AsyncValue<T> &value() const { return m_value; }

    void start(Reason reason);
    void dependencyChanged() override { start(Reason::DependencyChanged); }

private:
    // Static and given a weak pointer, so a suspended run neither relies on this nor keeps a
    // disposed element alive.
    static QCoro::Task<> drive(
        std::weak_ptr<ProviderElementBase> weak, quint64 generation, QCoro::Task<T> task);
    void settle(quint64 generation, AsyncValue<T> value);

    typename AsyncProvider<T>::Compute m_compute;
    AsyncValue<T> m_value;
};

// ---- the container ----------------------------------------------------------------------

class ProviderContainer : public QObject
{
    Q_OBJECT

public:
    explicit ProviderContainer(QObject *parent = nullptr);
    ~ProviderContainer() override;

    /// The container of the running application (or of the running test).
    [[nodiscard]] static ProviderContainer &current();
    [[nodiscard]] static bool hasCurrent();

    // Services and state cells.
    template <typename T> T &read(const ServiceProvider<T> &provider);
    template <typename T> const T &read(const StateProvider<T> &provider);
    template <typename T> void set(const StateProvider<T> &provider, T value);
    /// The value a cell starts with in this container: its override, else its own.
    template <typename T> [[nodiscard]] const T &initialOf(const StateProvider<T> &provider) const
    {
        const T *overridden = overrideOf<T>(&provider);
        return overridden ? *overridden : provider.initial();
    }
    template <typename T, typename F> void update(const StateProvider<T> &provider, F &&change);
    template <typename N> N &read(const NotifierProvider<N> &provider);

    // Asynchronous values. read() starts the computation when needed; without a listener
    // the element is disposed again on the next turn of the event loop.
    template <typename T> const AsyncValue<T> &read(const AsyncProvider<T> &provider);
    /// Ends with the value once no computation runs (rethrows its error).
    template <typename T> QCoro::Task<T> future(AsyncProvider<T> provider);
    /// Recomputes; until the new result the previous data or error stays readable.
    template <typename T> void invalidate(const AsyncProvider<T> &provider);
    /// Invalidates every live member of a family.
    template <typename T, typename A> void invalidate(const FutureFamily<T, A> &family);
    /// invalidate(), then ends with the new value.
    template <typename T> QCoro::Task<T> refresh(AsyncProvider<T> provider);

    // Listening: called on every change until the subscription is dropped.
    template <typename P>
    [[nodiscard]] ProviderSubscription listen(const P &provider, std::function<void()> onChange);
    /// Called only when the selected part of the state changes.
    template <typename N, typename Select, typename OnChange>
    [[nodiscard]] ProviderSubscription select(
        const NotifierProvider<N> &provider, Select selector, OnChange onChange);

    // Test overrides, set before the provider is first read.
    template <typename T>
    void overrideWith(const ServiceProvider<T> &provider, typename ServiceProvider<T>::Factory f);
    template <typename T> void overrideWith(const StateProvider<T> &provider, T initial);
    template <typename N>
    void overrideWith(const NotifierProvider<N> &provider, typename NotifierProvider<N>::Factory f);
    template <typename T>
    void overrideWith(const FutureProvider<T> &provider, typename FutureProvider<T>::Compute f);
    template <typename T, typename A>
    void overrideWith(const FutureFamily<T, A> &family, typename FutureFamily<T, A>::Compute f);

    // F must be exactly the type that the matching overrideWith() stored, because the static_cast
    // from void relies on it: T itself for a state cell, the Factory or Compute type for the other
    // kinds.
    template <typename F> [[nodiscard]] const F *overrideOf(const void *provider) const
    {
        auto it = m_overrides.constFind(provider);
        return it == m_overrides.constEnd() ? nullptr : static_cast<const F *>(it->get());
    }

    /// Whether an element for this provider is alive (for tests of disposal).
    [[nodiscard]] bool contains(const ProviderKey &key) const { return m_elements.contains(key); }

    /// Called by elements whose last listener went away.
    void scheduleDisposal(const ProviderKey &key);
    [[nodiscard]] quint64 nextCreationOrder() { return ++m_creations; }

private:
    // Ref::watch() on an asynchronous provider needs the private find() to reach the dependency's
    // element.
    friend class Ref;

    template <typename E, typename Make> E &element(const ProviderKey &key, Make make);
    ProviderElementBase *find(const ProviderKey &key) const;
    void insert(std::shared_ptr<ProviderElementBase> element);
    void disposeIfUnused(const ProviderKey &key);
    template <typename F> void setOverride(const void *provider, F f)
    {
        m_overrides.insert(provider, std::make_shared<F>(std::move(f)));
    }

    QHash<ProviderKey, std::shared_ptr<ProviderElementBase>> m_elements;
    QHash<const void *, std::shared_ptr<void>> m_overrides;
    quint64 m_creations = 0;
    ProviderContainer *m_previous = nullptr;
};

/// The container of the running application.
inline ProviderContainer &providers()
{
    return ProviderContainer::current();
}

// ---- template definitions ---------------------------------------------------------------

template <typename T>
FutureProvider<T>::FutureProvider(Compute compute, Lifetime lifetime)
    : AsyncProvider<T>(
        ProviderKey { this, nullptr },
        [this](const ProviderContainer &container) -> Compute {
            // m_compute is read when the resolver is called, not when it is made: the base class
            // receives this lambda before m_compute is constructed.
            const Compute *overridden = container.overrideOf<Compute>(this);
            return overridden ? *overridden : m_compute;
        },
        lifetime)
    , m_compute(std::move(compute))
{ }

template <typename T, typename A> AsyncProvider<T> FutureFamily<T, A>::operator()(A arg) const
{
    using Single = typename AsyncProvider<T>::Compute;
    // The family's address is the provider half of the key for every member, which
    // invalidate(family) matches on; the argument tells the members apart.
    auto key = ProviderKey { this, std::make_shared<const FamilyArg<A>>(arg) };
    auto resolve = [this, arg](const ProviderContainer &container) -> Single {
        const Compute *overridden = container.overrideOf<Compute>(this);
        Compute compute = overridden ? *overridden : m_compute;
        // Holds its own copies of the computation and the argument, so the element can run it
        // again later; each run is passed a fresh copy of arg.
        return [compute, arg](Ref ref) { return compute(std::move(ref), arg); };
    };
    return AsyncProvider<T>(std::move(key), std::move(resolve), m_lifetime);
}

// make() runs before the insert, so a service factory may read other providers, which are then
// stored first; one that reads its own provider finds nothing and recurses without end. The
// static_cast holds because a key belongs to one provider and so to one element type.
template <typename E, typename Make>
E &ProviderContainer::element(const ProviderKey &key, Make make)
{
    if (auto *existing = find(key)) {
        return static_cast<E &>(*existing);
    }
    std::shared_ptr<E> created = make();
    E &ref = *created;
    insert(std::move(created));
    return ref;
}

template <typename T> T &ProviderContainer::read(const ServiceProvider<T> &provider)
{
    return element<ServiceElement<T>>(provider.key(), [&] {
        const auto *f = overrideOf<typename ServiceProvider<T>::Factory>(&provider);
        auto object = f ? (*f)(*this) : provider.factory()(*this);
        return std::make_shared<ServiceElement<T>>(*this, provider.key(), std::move(object));
    }).object();
}

template <typename T> const T &ProviderContainer::read(const StateProvider<T> &provider)
{
    // Becomes true only when the lambda runs. Creation is the one case that needs a disposal check
    // from here; later checks follow when the last listener leaves.
    bool created = false;
    auto &el = element<StateElement<T>>(provider.key(), [&] {
        created = true;
        return std::make_shared<StateElement<T>>(
            *this, provider.key(), initialOf(provider), provider.autoDispose());
    });
    if (created && el.autoDispose()) {
        scheduleDisposal(provider.key()); // kept only if someone starts listening
    }
    return el.value();
}

template <typename T> void ProviderContainer::set(const StateProvider<T> &provider, T value)
{
    // Creates the cell if needed, so find() below does not return null. An auto-disposed cell that
    // nobody listens to loses the value on a later turn of the event loop: with initial 0 and a
    // set to 5, it reads 5 in this turn and 0 once disposed.
    read(provider);
    static_cast<StateElement<T> *>(find(provider.key()))->setValue(std::move(value));
}

// change gets the current value and must return a T, because set() deduces T from both arguments:
// for a StateProvider<double>, a lambda returning int does not compile. With 3 held and a change
// that adds 1, the cell becomes 4.
template <typename T, typename F>
void ProviderContainer::update(const StateProvider<T> &provider, F &&change)
{
    set(provider, std::forward<F>(change)(read(provider)));
}

template <typename N> N &ProviderContainer::read(const NotifierProvider<N> &provider)
{
    return element<NotifierElement<N>>(provider.key(), [&] {
        const auto *f = overrideOf<typename NotifierProvider<N>::Factory>(&provider);
        auto notifier = f ? (*f)(*this) : provider.factory()(*this);
        return std::make_shared<NotifierElement<N>>(*this, provider.key(), std::move(notifier));
    }).notifier();
}

template <typename T> const AsyncValue<T> &ProviderContainer::read(const AsyncProvider<T> &provider)
{
    bool created = false;
    auto &el = element<AsyncElement<T>>(provider.key(), [&] {
        created = true;
        return std::make_shared<AsyncElement<T>>(
            *this, provider.key(), provider.autoDispose(), provider.compute(*this));
    });
    if (created) {
        // Started only after element() has inserted it, so a computation that reaches back to this
        // provider finds the element instead of building a second one. A computation that never
        // suspends has settled by the time read() returns.
        el.start(AsyncElement<T>::Reason::First);
        if (el.autoDispose()) {
            scheduleDisposal(provider.key()); // kept only if someone starts listening
        }
    }
    return el.value();
}

template <typename T> QCoro::Task<T> ProviderContainer::future(AsyncProvider<T> provider)
{
    // Creates and starts the element if needed, and counts as a listener, so disposeIfUnused()
    // leaves it alone while this coroutine waits.
    ProviderSubscription keepAlive = listen(provider, [] {});
    auto *el = static_cast<AsyncElement<T> *>(find(provider.key()));
    std::weak_ptr<ProviderElementBase> weak = el->shared_from_this();
    while (true) {
        // Destroying the container drops elements regardless of listeners, so this check comes
        // before el is touched again after each wait.
        if (weak.expired()) {
            throw std::runtime_error("provider disposed while awaited");
        }
        const AsyncValue<T> &value = el->value();
        // A reload counts as loading too, so a caller that arrives during one waits for the new
        // result instead of getting the old data. A wake-up need not mean a result, hence the
        // loop.
        if (!value.isLoading()) {
            if (value.hasError()) {
                std::rethrow_exception(value.error());
            }
            co_return value.value();
        }
        // Also ends when the element is disposed meanwhile; the loop then reports that.
        co_await awaitSignal(static_cast<ProviderElementBase *>(el), &ProviderElementBase::changed);
    }
}

template <typename T> void ProviderContainer::invalidate(const AsyncProvider<T> &provider)
{
    if (auto *el = find(provider.key())) {
        static_cast<AsyncElement<T> *>(el)->start(AsyncElement<T>::Reason::Invalidate);
    }
}

template <typename T, typename A>
void ProviderContainer::invalidate(const FutureFamily<T, A> &family)
{
    // Collected before any start(), which calls listeners that may read or drop providers and so
    // change m_elements during the iteration; the strong pointers keep each member alive until its
    // turn.
    QList<std::shared_ptr<ProviderElementBase>> members;
    for (const auto &el : std::as_const(m_elements)) {
        if (el->key().provider == &family) {
            members.append(el);
        }
    }
    for (const auto &el : members) {
        static_cast<AsyncElement<T> *>(el.get())->start(AsyncElement<T>::Reason::Invalidate);
    }
}

template <typename T> QCoro::Task<T> ProviderContainer::refresh(AsyncProvider<T> provider)
{
    // Taken first: invalidate() ignores a provider without an element, and the element must stay
    // until future() has its own listener.
    ProviderSubscription keepAlive = listen(provider, [] {});
    invalidate(provider);
    // invalidate() has already marked the value as loading, so future() cannot end with the old
    // data; if the new computation finished at once, that result is returned without waiting.
    co_return co_await future(std::move(provider));
}

template <typename P>
ProviderSubscription ProviderContainer::listen(const P &provider, std::function<void()> onChange)
{
    // Makes sure the element exists for find(). A disposal check scheduled by this read runs on a
    // later turn, when the new listener already counts. onChange is not called for the value
    // already there.
    read(provider);
    ProviderElementBase *el = find(provider.key());
    return ProviderSubscription(el->shared_from_this(), el->addListener(std::move(onChange)));
}

template <typename N, typename Select, typename OnChange>
ProviderSubscription ProviderContainer::select(
    const NotifierProvider<N> &provider, Select selector, OnChange onChange)
{
    N &notifier = read(provider);
    using Selected = std::decay_t<decltype(selector(notifier.state()))>;
    // Shared, because the lambda's captures are const and std::function may copy it: all copies
    // compare with the same last value. Selecting a list's length, a change from 3 to 3 entries is
    // silent, and one from 3 to 4 calls onChange with 4.
    auto last = std::make_shared<Selected>(selector(notifier.state()));
    // The reference to the notifier stays valid because the callback is registered with the
    // element that owns it.
    return listen(provider, [&notifier, selector, onChange, last]() {
        Selected next = selector(notifier.state());
        if (next == *last) {
            return;
        }
        *last = next;
        // *last is already updated, so a state change made inside onChange is compared with the
        // new selection.
        onChange(*last);
    });
}

template <typename T>
void ProviderContainer::overrideWith(
    const ServiceProvider<T> &provider, typename ServiceProvider<T>::Factory f)
{
    setOverride(&provider, std::move(f));
}

template <typename T>
void ProviderContainer::overrideWith(const StateProvider<T> &provider, T initial)
{
    setOverride(&provider, std::move(initial));
}

template <typename N>
void ProviderContainer::overrideWith(
    const NotifierProvider<N> &provider, typename NotifierProvider<N>::Factory f)
{
    setOverride(&provider, std::move(f));
}

template <typename T>
void ProviderContainer::overrideWith(
    const FutureProvider<T> &provider, typename FutureProvider<T>::Compute f)
{
    setOverride(static_cast<const void *>(&provider), std::move(f));
}

template <typename T, typename A>
void ProviderContainer::overrideWith(
    const FutureFamily<T, A> &family, typename FutureFamily<T, A>::Compute f)
{
    setOverride(&family, std::move(f));
}

template <typename T> void AsyncElement<T>::start(Reason reason)
{
    // Taken first: from here on, the result of an earlier run fails the check in settle().
    const quint64 generation = nextGeneration();
    const bool hadResult = m_value.hasValue() || m_value.hasError();
    // After an Invalidate with a result, isReloading() is true; after a changed dependency,
    // hasValue() is false until the new result arrives. An Invalidate during the very first run
    // has nothing to keep and stays plain loading.
    m_value = (reason == Reason::Invalidate && hadResult) ? m_value.reloading() : AsyncValue<T>();
    if (reason != Reason::First) {
        notifyListeners();
    }
    std::weak_ptr<ProviderElementBase> weak = weak_from_this();
    try {
        // drive() starts at once and goes on by itself after its returned Task is dropped. An
        // error stored in the computation's task surfaces at the co_await in drive(); the catch
        // below is for the call to m_compute itself throwing.
        drive(weak, generation, m_compute(Ref(m_container, weak, generation)));
    } catch (...) { // a computation that throws before it first suspends
        settle(generation, AsyncValue<T>::error(std::current_exception()));
    }
}

template <typename T>
QCoro::Task<> AsyncElement<T>::drive(
    std::weak_ptr<ProviderElementBase> weak, quint64 generation, QCoro::Task<T> task)
{
    AsyncValue<T> result;
    try {
        result = AsyncValue<T>::data(co_await std::move(task));
    } catch (...) {
        result = AsyncValue<T>::error(std::current_exception());
    }
    // The element can be disposed during the await, and the result is then dropped. The strong
    // pointer holds it through settle(), whose listeners may release the last other one.
    if (auto strong = weak.lock()) {
        static_cast<AsyncElement<T> *>(strong.get())->settle(generation, std::move(result));
    }
}

template <typename T> void AsyncElement<T>::settle(quint64 generation, AsyncValue<T> value)
{
    if (generation != this->generation()) {
        return; // a newer computation started meanwhile: this result is stale
    }
    m_value = std::move(value);
    notifyListeners();
}

template <typename P> decltype(auto) Ref::read(const P &provider) const
{
    return m_container->read(provider);
}

template <typename T> T Ref::watch(const StateProvider<T> &provider) const
{
    T value = m_container->read(provider);
    // The callback is kept on the watched provider's side; a strong pointer in it would keep this
    // element alive after its own disposal.
    std::weak_ptr<ProviderElementBase> self = m_element;
    depend(m_container->listen(provider, [self] {
        if (auto el = self.lock()) {
            el->dependencyChanged();
        }
    }));
    return value;
}

template <typename N, typename Select>
auto Ref::watch(const NotifierProvider<N> &provider, Select selector) const
{
    auto value = selector(m_container->read(provider).state());
    std::weak_ptr<ProviderElementBase> self = m_element;
    // select() compares selections, so other changes of the state do not start the computation
    // again. The new selection is ignored here because the rerun calls watch() afresh.
    depend(m_container->select(provider, selector, [self](const auto &) {
        if (auto el = self.lock()) {
            el->dependencyChanged();
        }
    }));
    return value;
}

template <typename T> QCoro::Task<T> Ref::watch(AsyncProvider<T> provider) const
{
    // This and the container are copied out of the Ref, so the wait at the end does not depend on
    // the Ref still existing.
    std::weak_ptr<ProviderElementBase> self = m_element;
    ProviderContainer *container = m_container;
    const AsyncProvider<T> &dependency = provider;
    container->read(dependency);
    auto *depElement = static_cast<AsyncElement<T> *>(container->find(dependency.key()));
    // Recompute only when the dependency settles on a new result, not on each loading step.
    depend(container->listen(dependency, [self, depElement] {
        if (depElement->value().isLoading()) {
            return;
        }
        if (auto el = self.lock()) {
            el->dependencyChanged();
        }
    }));
    // An error of the dependency is rethrown here and passes on to the computation that awaits
    // this watch.
    co_return co_await container->future(std::move(provider));
}
