/*
 * Keeps window class attributes in one map for the whole program, under a name built from them;
 * nothing removes an entry, so names and pointers given out stay valid.
 */
#include "platform/window/WindowClass.h"

#include <map>
#include <memory>

namespace {

std::map<std::string, WindowClassInfo>& Classes()
{
    static std::map<std::string, WindowClassInfo> classes;
    return classes;
}

}  // namespace

LPCSTR AfxRegisterWndClass(UINT nClassStyle, int background, UINT iconId)
{
    // The colons keep values apart: 1, 23 and 12, 3 would otherwise run together.
    const std::string name = "Afx:" + std::to_string(nClassStyle) + ":" +
                             std::to_string(background) + ":" + std::to_string(iconId);
    // std::map keeps its keys in place, so the returned name stays valid.
    auto it = Classes().try_emplace(name, WindowClassInfo{nClassStyle, background, iconId}).first;
    return it->first.c_str();
}

const WindowClassInfo* FindWindowClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}
