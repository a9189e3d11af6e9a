#pragma once

// Test helper: counts what the toolkit delivers to a window's widget, without
// the window knowing: timer events (by the toolkit's timer id) and paints.

#include <QObject>

#include <map>

class QWidget;

class ViewEventCounter : public QObject {
public:
    explicit ViewEventCounter(QWidget* widget);
    ~ViewEventCounter() override;

    int TimerEvents() const;
    int TimerEvents(int qtTimerId) const;
    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget = nullptr;
    std::map<int, int> m_timerEvents;
    int m_paints = 0;
};
