/*
 * Answers each question from the window's record, or with a default value when there is none.
 */
#include "tests/support/WindowProbe.h"

#include "platform/window/WindowRecord.h"

// Looked up only here, so a probe made before the record exists stays empty.
WindowProbe::WindowProbe(const CWnd* wnd) : m_record(WindowRecord::Of(wnd)) {}

WindowWidget* WindowProbe::Widget() const { return m_record ? m_record->Widget() : nullptr; }

const QImage& WindowProbe::Surface() const
{
    // Static, because the returned reference must outlive the call.
    static const QImage none;
    return m_record ? m_record->Surface().Image() : none;
}

QRect WindowProbe::ClientRectInWidget() const
{
    return m_record ? m_record->ClientRectInWidget() : QRect();
}

int WindowProbe::BorderWidth() const { return m_record ? m_record->BorderWidth() : 0; }

QColor WindowProbe::BackgroundColor() const
{
    return m_record ? m_record->BackgroundColor() : QColor();
}

int WindowProbe::ToolkitTimer(UINT_PTR programId) const
{
    // Zero means either no record or no id for this timer.
    return m_record ? m_record->ToolkitTimer(programId).value_or(0) : 0;
}

bool WindowProbe::HasTimers() const { return m_record && m_record->HasTimers(); }
