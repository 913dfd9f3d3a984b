#pragma once
// User input to the program's windows, delivered through the layer's queue as the display
// backend reports it: keys go to the focus of the moment, mouse events to the surface of
// the window's top-level window at the point given.
#include <cstdint>
#include <string_view>

#include "platform/win/handles.h"

namespace plat::play {

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// Key down and up (with the character the key makes, as a US keyboard would) to the focus.
void pressKey(std::uint16_t vk, Modifiers = {});
void keyDown(std::uint16_t vk, Modifiers = {});
void keyUp(std::uint16_t vk, Modifiers = {});
// Types bytes as characters (each as key down, character, key up).
void typeText(std::string_view bytes);

// Mouse at a client point of any window (also outside it, for capture tests).
void mouseDown(Window, Point client, int button = 0, Modifiers = {});
void mouseUp(Window, Point client, int button = 0, Modifiers = {});
void mouseMove(Window, Point client, Modifiers = {});
void click(Window, Point client, int button = 0, Modifiers = {});
void doubleClick(Window, Point client, int button = 0, Modifiers = {});
// The centre of a window's client area.
Point centre(Window);

}  // namespace plat::play
