/*
 * Brings up the bus, the reader and the program in that order, and takes them down as reader,
 * program, bus.
 */
#include "ReaderOnDesktop.h"

std::string ReaderOnDesktop::Start()
{
    m_bus = std::make_unique<AccessibilityBus>(m_desktop.ProgramEnvironment(), m_busDir.Path());
    if (!m_bus->Problem().empty())
        return m_bus->Problem();
    for (const auto& [name, value] : m_bus->ClientEnvironment())
        m_desktop.ProgramEnvironment()[name] = value;
    m_reader = std::make_unique<ScreenReader>(m_bus->Address());
    // Set before the start, so that Stop also ends a program whose start failed.
    m_started = true;
    if (!m_desktop.Start(m_desktop.Entry().folder))
        return "the program did not start: " + m_desktop.ProgramOutput();
    return "";
}

void ReaderOnDesktop::Stop()
{
    m_reader.reset();
    if (m_started)
        m_desktop.Program().Stop();
    m_started = false;
    m_bus.reset();
}
