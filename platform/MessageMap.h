#pragma once

// Message maps: each class's own table of handlers, chained to its base's.
// Entries are small functions that unpack a message and call the handler
// named after it, so a table reads like the program's list of what it handles.

#include "platform/WinTypes.h"

class CCmdTarget;
class CCmdUI;

struct MessageArgs {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CCmdUI* pCmdUI = nullptr;
};

using AFX_PMSG = LRESULT (*)(CCmdTarget* target, const MessageArgs& args);

// Notification codes of WM_COMMAND entries.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    int nCode;
    UINT nID;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Mouse position packed as the message carries it: x in the low and y in the
// high 16 bits, each a signed 16-bit value.
constexpr LPARAM MAKELPARAM_POINT(int x, int y)
{
    return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(y)) << 16) |
                               static_cast<WORD>(x));
}
constexpr CPoint PointFromLParam(LPARAM lParam)
{
    return CPoint(static_cast<std::int16_t>(lParam & 0xFFFF),
                  static_cast<std::int16_t>((lParam >> 16) & 0xFFFF));
}

#define DECLARE_MESSAGE_MAP()                               \
protected:                                                  \
    static const AFX_MSGMAP* GetThisMessageMap();           \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                           \
    const AFX_MSGMAP* theClass::GetMessageMap() const                    \
    {                                                                    \
        return GetThisMessageMap();                                      \
    }                                                                    \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                      \
    {                                                                    \
        using ThisClass = theClass;                                      \
        using TheBaseClass = baseClass;                                  \
        static_cast<void>(sizeof(ThisClass*));                           \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                \
            {0, 0, 0, nullptr}};                                         \
        static const AFX_MSGMAP messageMap = {                           \
            &TheBaseClass::GetThisMessageMap, &messageEntries[0]};       \
        return &messageMap;                                              \
    }

#define AFX_MSG_ENTRY(message, call)                                     \
    {message, 0, 0, [](CCmdTarget* t, const MessageArgs& a) -> LRESULT {  \
         ThisClass* self = static_cast<ThisClass*>(t);                   \
         static_cast<void>(a);                                           \
         call;                                                           \
     }},

#define ON_WM_LBUTTONDOWN()                                              \
    AFX_MSG_ENTRY(WM_LBUTTONDOWN,                                        \
                  self->OnLButtonDown(static_cast<UINT>(a.wParam),       \
                                      PointFromLParam(a.lParam));        \
                  return 0)
#define ON_WM_LBUTTONDBLCLK()                                            \
    AFX_MSG_ENTRY(WM_LBUTTONDBLCLK,                                      \
                  self->OnLButtonDblClk(static_cast<UINT>(a.wParam),     \
                                        PointFromLParam(a.lParam));      \
                  return 0)
#define ON_WM_TIMER()                                                    \
    AFX_MSG_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(a.wParam)); return 0)
// A character: its CP932 byte, the repeat count from the low and the key
// flags from the high 16 bits of the second parameter.
#define ON_WM_CHAR()                                                     \
    AFX_MSG_ENTRY(WM_CHAR,                                               \
                  self->OnChar(static_cast<UINT>(a.wParam),              \
                               static_cast<UINT>(a.lParam & 0xFFFF),     \
                               static_cast<UINT>((a.lParam >> 16) & 0xFFFF)); \
                  return 0)
// Activation: the state from the low and the minimized flag from the high 16
// bits of the first parameter; the layer names no other window.
#define ON_WM_ACTIVATE()                                                 \
    AFX_MSG_ENTRY(WM_ACTIVATE,                                           \
                  self->OnActivate(static_cast<UINT>(a.wParam & 0xFFFF), nullptr, \
                                   static_cast<BOOL>((a.wParam >> 16) & 0xFFFF)); \
                  return 0)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, self->OnPaint(); return 0)
#define ON_WM_ERASEBKGND()                                               \
    AFX_MSG_ENTRY(WM_ERASEBKGND,                                         \
                  return self->OnEraseBkgnd(reinterpret_cast<CDC*>(a.wParam)))
#define ON_WM_CREATE()                                                   \
    AFX_MSG_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
#define ON_WM_SIZE()                                                     \
    AFX_MSG_ENTRY(WM_SIZE,                                               \
                  self->OnSize(static_cast<UINT>(a.wParam),              \
                               static_cast<int>(a.lParam & 0xFFFF),      \
                               static_cast<int>((a.lParam >> 16) & 0xFFFF)); \
                  return 0)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, self->OnClose(); return 0)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return 0)

// Any other message, to a handler that takes both its parameters.
#define ON_MESSAGE(message, memberFxn)                                   \
    AFX_MSG_ENTRY(message, return (self->*(memberFxn))(a.wParam, a.lParam))

#define ON_COMMAND(id, memberFxn)                                        \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id),                      \
     [](CCmdTarget* t, const MessageArgs&) -> LRESULT {                  \
         (static_cast<ThisClass*>(t)->*(memberFxn))();                   \
         return 0;                                                       \
     }},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                              \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id),            \
     [](CCmdTarget* t, const MessageArgs& a) -> LRESULT {                \
         (static_cast<ThisClass*>(t)->*(memberFxn))(a.pCmdUI);           \
         return 0;                                                       \
     }},
