#pragma once

// The toolkit's connection to the X server, for the few things the layer asks
// the server itself. Only the layer's X11 code includes this.

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

// The connection, or nullptr when the program does not run on X11.
xcb_connection_t* X11Connection();

// A reply from the server, freed as the X library asks.
struct X11FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using X11Reply = std::unique_ptr<T, X11FreeReply>;
