/*
 * Tallies a widget's timer events per timer id, and its paints, in an event filter that runs
 * before the widget handles them.
 */
#include "ViewEventCounter.h"

#include <QTimerEvent>
#include <QWidget>

ViewEventCounter::ViewEventCounter(QWidget* widget) : m_widget(widget)
{
    if (m_widget)
        m_widget->installEventFilter(this);
}

ViewEventCounter::~ViewEventCounter() = default;

int ViewEventCounter::TimerEvents() const
{
    int n = 0;
    for (const auto& [id, count] : m_timerEvents)
        n += count;
    return n;
}

int ViewEventCounter::TimerEvents(int qtTimerId) const
{
    // A const map has no operator[], hence find; an id never seen counts as 0.
    const auto it = m_timerEvents.find(qtTimerId);
    return it == m_timerEvents.end() ? 0 : it->second;
}

bool ViewEventCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Timer)
        ++m_timerEvents[static_cast<QTimerEvent*>(event)->timerId()];
    else if (event->type() == QEvent::Paint)
        ++m_paints;
    // The base returns false, so the widget still receives the event.
    return QObject::eventFilter(watched, event);
}
