#include "tests/support/WindowProbe.h"

#include "platform/window/WindowImpl.h"

WindowProbe::WindowProbe(const CWnd* wnd) : m_impl(WindowImpl::Of(wnd)) {}

WindowWidget* WindowProbe::Widget() const { return m_impl ? m_impl->Widget() : nullptr; }

const QImage& WindowProbe::Surface() const
{
    static const QImage none;
    return m_impl ? m_impl->Surface() : none;
}

QRect WindowProbe::ClientRectInWidget() const
{
    return m_impl ? m_impl->ClientRectInWidget() : QRect();
}

int WindowProbe::BorderWidth() const { return m_impl ? m_impl->BorderWidth() : 0; }

QColor WindowProbe::BackgroundColor() const
{
    return m_impl ? m_impl->BackgroundColor() : QColor();
}

int WindowProbe::ToolkitTimer(UINT_PTR programId) const
{
    return m_impl ? m_impl->ToolkitTimer(programId).value_or(0) : 0;
}

bool WindowProbe::HasTimers() const { return m_impl && m_impl->HasTimers(); }
