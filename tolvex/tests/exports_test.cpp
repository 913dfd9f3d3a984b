// libtolvex.so exports exactly the library's names, nothing else.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Held as a set, so neither the order here nor the order of the symbol listing matters.
const std::set<std::string> kExports = {
    "PROCESSDISPLAY",
    "PROCESSDATA",
    "PROCESSCOLORFUNC",
    "CLEARSCR",
    "BLKSCRMGR",
    "BUFMGR",
    "SETDBFREQ",
    "SAVEDATA",
    "EXTRACTLINE",
    "CREATETXTWINDOW",
    "TXTWINDOWWNDPROC",
    "SETSESSIONGEOMETRY",
    "CARETSUPPORT",
    "VKKEY",
    "CLEANUPRECTQ",
    "CALCBSOFF",
    "SCREENPAINT",
    "SCROLLSUPPORT",
    "CREATESTATUSBAR",
    "CREATEINFOBAR",
    "STATUSBARWNDPROC",
    "INFOBARWNDPROC",
    "CREATEBUTTONBAR",
    "CREATELIGHTSBAR",
    "BUTTONBARWNDPROC",
    "BUTTONWNDPROC",
    "LIGHTSBARWNDPROC",
    "REPAINTBUTTONS",
    "SETLIGHTS",
    "_WSSCANF",
    "LATOI",
    "LATOI2",
    "LATOL",
    "LMEMCPY",
    "LMEMSET",
    "LMEMCMP",
    "LSTRCHR",
    "GETSTRINGWIDTH",
    "GETPATHNAME",
    "GETFILENAME",
    "GETRADIOBUTTON",
    "CHGDIR",
    "MKDIR",
    "RMDIR",
    "ISVALIDNUMBER",
    "ISVALIDTITLE",
    "ISVALIDPHONE",
    "ISVALIDINITSTRING",
    "ISVALIDPATH",
    "ISVALIDFILENAME",
    "MSGNOTIFY",
    "GENERATESOUND",
    "ERRORBOX",
    "ERRORDLG",
    "SETINTL",
    "GETTIME",
    "GETDATE",
    "CONVERTTIMETOLONG",
    "SETTIME",
    "FORMATCURRENTTIME",
    "FORMATCONNECTEDTIME",
    "PRINTSUPPORT",
    "ABORTPROC",
    "LIBMAIN",
    "WEP",
};

// Lists the library's defined dynamic symbols with nm and compares the names as sets, so a missing
// export fails the test just as an extra one does.
TEST(Exports, DynamicSymbolsAreExactlyTheLibrarysNames) {
  const std::string command = std::string("nm -D --defined-only ") + TOLVEX_LIBRARY_PATH;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> found;
  std::array<char, 512> line{};
  while (fgets(line.data(), line.size(), pipe)) {
    std::istringstream fields(line.data());
    std::string address, kind, name;
    // A line such as "0000000000001139 T LATOI" splits into address, kind and name.
    fields >> address >> kind >> name;
    // A line with fewer than three fields leaves the name empty and is passed over.
    if (name.empty()) continue;
    // Cuts a symbol version off the name: "LATOI@@V1" is stored as "LATOI".
    if (const auto at = name.find('@'); at != std::string::npos) name.resize(at);
    found.insert(name);
  }
  // pclose gives the command's exit status. Checking it first reports a failed nm as such, not as
  // a long list of missing names.
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(found, kExports);
}

}  // namespace
