#include "core/providers/provider_container.h"

#include <algorithm>

namespace {
ProviderContainer *g_current = nullptr;
}

bool Ref::isCurrent() const
{
    auto element = m_element.lock();
    return element && element->generation() == m_generation;
}

void Ref::depend(ProviderSubscription subscription) const
{
    if (auto element = m_element.lock()) {
        element->addDependency(m_generation, std::move(subscription));
    }
}

ProviderContainer::ProviderContainer(QObject *parent)
    : QObject(parent)
    , m_previous(g_current)
{
    g_current = this;
}

ProviderContainer::~ProviderContainer()
{
    // Newest first: a service may hold a reference to one made before it.
    auto elements = m_elements.values();
    m_elements.clear();
    std::sort(elements.begin(), elements.end(),
        [](const auto &a, const auto &b) { return a->creationOrder() > b->creationOrder(); });
    for (auto &element : elements) {
        element.reset();
    }
    if (g_current == this) {
        g_current = m_previous;
    }
}

ProviderContainer &ProviderContainer::current()
{
    Q_ASSERT_X(g_current, "providers()", "no ProviderContainer exists");
    return *g_current;
}

bool ProviderContainer::hasCurrent()
{
    return g_current != nullptr;
}

ProviderElementBase *ProviderContainer::find(const ProviderKey &key) const
{
    auto it = m_elements.constFind(key);
    return it == m_elements.constEnd() ? nullptr : it->get();
}

void ProviderContainer::insert(std::shared_ptr<ProviderElementBase> element)
{
    const ProviderKey key = element->key();
    m_elements.insert(key, std::move(element));
}

void ProviderContainer::scheduleDisposal(const ProviderKey &key)
{
    // Deferred, so a view that drops one watch and takes another in the same turn
    // (a rebuild) keeps the value instead of fetching it again.
    QTimer::singleShot(0, this, [this, key] { disposeIfUnused(key); });
}

void ProviderContainer::disposeIfUnused(const ProviderKey &key)
{
    auto it = m_elements.find(key);
    if (it == m_elements.end() || !(*it)->autoDispose() || (*it)->listenerCount() > 0) {
        return;
    }
    // Take it out first: its destructor may release dependencies and reenter here.
    std::shared_ptr<ProviderElementBase> element = std::move(*it);
    m_elements.erase(it);
    element.reset();
}
