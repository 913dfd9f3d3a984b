#pragma once
// Fills a list box with its drawing held off until the end: one repaint for the
// whole list instead of one scroll-bar update per row.
#include <string>
#include <vector>

#include "platform/win/winapi.h"

namespace kestrune::windows {

class ListFill {
 public:
  explicit ListFill(plat::Window list) : list_(list) {
    plat::sendMessage(list_, plat::msg::SetRedraw, 0);
    plat::sendMessage(list_, plat::list::ResetContent);
  }
  ~ListFill() { plat::sendMessage(list_, plat::msg::SetRedraw, 1); }
  ListFill(const ListFill&) = delete;
  ListFill& operator=(const ListFill&) = delete;

  void add(const std::string& row) {
    plat::sendMessage(list_, plat::list::AddString, 0, reinterpret_cast<plat::LParam>(row.c_str()));
  }
  void addAll(const std::vector<std::string>& rows) {
    for (const auto& row : rows) add(row);
  }

 private:
  plat::Window list_;
};

}  // namespace kestrune::windows
