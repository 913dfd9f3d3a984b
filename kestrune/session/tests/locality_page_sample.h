#pragma once
// Page 4 of the locality list for "SPRING" as the service shows it: numbers
// wrap from 99 to 1 across the two columns, the last row has one item.
namespace kestrune::session::testing {

inline constexpr char kSpringLocalityPage[] =
    "\r\n"
    " 95 SPRINGBANK, WESTSHIRE               96 SPRINGFIELD, EASTSHIRE\r\n"
    " 97 SPRINGFIELD, NORTHSHIRE             98 SPRINGHILL, WESTSHIRE\r\n"
    " 99 SPRINGHOLM, SOUTHSHIRE               1 SPRINGKELL, NORTHSHIRE\r\n"
    "  2 SPRINGSIDE, EASTSHIRE                3 SPRINGWELL, WESTSHIRE\r\n"
    "  4 SPRINGWOOD, SOUTHSHIRE\r\n"
    "\r\n"
    "LOCALITIES MATCHING SPRING - PAGE 4\r\n"
    "\r\n"
    "Enter SELECTION []: ";

}  // namespace kestrune::session::testing
