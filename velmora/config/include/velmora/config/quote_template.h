#pragma once
// The quote template's macro names, written "(*NAME*)" in the template, in
// their lookup order.
#include <span>
#include <string_view>

namespace velmora::config {

std::span<const std::string_view> QuoteMacroNames();

// True when every "(*" in the template opens a known macro closed by "*)".
bool ValidateQuoteTemplate(std::string_view text);

}  // namespace velmora::config
