#pragma once
// Read access to the layer's model for assertions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/handles.h"

namespace plat::testing {

std::string textOf(Window);
std::string itemText(Window dialog, std::uint16_t id);
int checkOf(Window dialog, std::uint16_t id);
bool enabledOf(Window dialog, std::uint16_t id);
std::uint16_t focusedId();
std::vector<std::string> listRows(Window list);
std::vector<int> listSelection(Window list);
std::pair<int, int> editSelection(Window edit);
// mf:: flags of a menu item of a window's menu bar, by command; nullopt when absent.
std::optional<std::uint16_t> menuState(Window, std::uint16_t command);
bool menuGrayed(Window, std::uint16_t command);
bool menuChecked(Window, std::uint16_t command);
// Colour of a pixel at a client point of a window, read from its backing image.
std::optional<Rgb> pixelAt(Window, Point client);

}  // namespace plat::testing
