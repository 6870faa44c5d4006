/*
 * Keeps an element's change listeners and the handles that remove them. A subscription pairs a
 * weak reference with a listener id, so it does not own the element it watches, and dropping it
 * takes the listener out. An element in turn owns the subscriptions of its current computation; a
 * new generation drops them.
 */
#include "core/providers/provider_element.h"

#include "core/providers/provider_container.h"

ProviderSubscription::ProviderSubscription(std::weak_ptr<ProviderElementBase> element, int id)
    : m_element(std::move(element))
    , m_id(id)
{ }

ProviderSubscription::ProviderSubscription(ProviderSubscription &&other) noexcept
    : m_element(std::move(other.m_element))
    , m_id(other.m_id)
{
    other.m_element.reset();
}

ProviderSubscription &ProviderSubscription::operator=(ProviderSubscription &&other) noexcept
{
    if (this != &other) {
        // Overwriting m_element alone would leave the old listener registered with no handle to
        // remove it.
        reset();
        m_element = std::move(other.m_element);
        m_id = other.m_id;
        other.m_element.reset();
    }
    return *this;
}

ProviderSubscription::~ProviderSubscription()
{
    reset();
}

void ProviderSubscription::reset()
{
    // Fails once the element is gone or after an earlier reset(), when nothing is left to remove.
    if (auto element = m_element.lock()) {
        element->removeListener(m_id);
    }
    m_element.reset();
}

ProviderElementBase::ProviderElementBase(
    ProviderContainer &container, ProviderKey key, bool autoDispose)
    : m_container(container)
    , m_key(std::move(key))
    , m_autoDispose(autoDispose)
    , m_creationOrder(container.nextCreationOrder())
{ }

ProviderElementBase::~ProviderElementBase()
{
    for (const auto &listener : m_listeners) {
        listener->active = false;
    }
}

int ProviderElementBase::addListener(std::function<void()> onChange)
{
    const int id = m_nextListenerId++;
    m_listeners.push_back(std::make_shared<Listener>(Listener { id, std::move(onChange) }));
    return id;
}

void ProviderElementBase::removeListener(int id)
{
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
        [id](const auto &listener) { return listener->id == id; });
    if (it == m_listeners.end()) {
        return;
    }
    (*it)->active = false; // a notification in progress must skip it
    m_listeners.erase(it);
    // Reached only after a listener was really removed, so an unknown id never schedules disposal.
    if (m_listeners.empty() && m_autoDispose) {
        m_container.scheduleDisposal(m_key);
    }
}

void ProviderElementBase::notifyListeners()
{
    // Listeners may unsubscribe others (or themselves) while we call them.
    const auto snapshot = m_listeners;
    // A listener may drop the last other reference; without this one the loop would go on in a
    // destroyed element.
    const auto keepAlive = shared_from_this();
    for (const auto &listener : snapshot) {
        if (listener->active) {
            listener->onChange();
        }
    }
    Q_EMIT changed();
}

void ProviderElementBase::addDependency(quint64 generation, ProviderSubscription subscription)
{
    // A stale computation, say generation 3 when m_generation is 4, loses its subscription: the
    // parameter is destroyed and unwatches.
    if (generation == m_generation) {
        m_dependencies.push_back(std::move(subscription));
    }
}

quint64 ProviderElementBase::nextGeneration()
{
    m_dependencies.clear();
    return ++m_generation;
}
