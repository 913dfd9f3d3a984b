/*
 * Turns the entries of two set-up dialogs into the running configuration and into the files
 * Binkley.Cfg and AREAS.BBS. ApplyBinkCfg fills the configuration and the netmail and storage
 * records, then writes its file from them. AreasBbsSession works in steps: Open checks the target
 * and starts the text, Save adds one echo area, and Done writes the file, while Cancel drops the
 * added areas. Between Open and Done the text lives in memory only, and each saved area goes both
 * into that text and into the shared declarations list.
 */
#include "velmora/reader/config_creation.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "velmora/config/area_list.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::reader {
namespace {

char separatorOf(std::string_view directory) {
  // A slash is chosen only when the path has a forward slash and no backslash. A bare name such as
  // "BINK" or a mixed path gets a backslash.
  const bool host = directory.find('/') != std::string_view::npos &&
                    directory.find('\\') == std::string_view::npos;
  return host ? '/' : '\\';
}

std::string withSeparator(std::string_view directory) {
  std::string d(directory);
  // An empty path stays empty, because adding a separator would turn "not set" into the root
  // directory.
  if (!d.empty() && d.back() != '\\' && d.back() != '/') d += separatorOf(d);
  return d;
}

std::int16_t numberOr(std::string_view text, std::int16_t fallback) {
  // A field that is empty or holds only spaces gives the fallback; other text goes to the number
  // reader.
  if (text.find_first_not_of(' ') == std::string_view::npos) return fallback;
  return msgbase::ReadAddressNumber(text);
}

bool hasText(std::string_view text) {
  return text.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

std::string SubDirectory(std::string_view directory, std::string_view name) {
  const std::string base = withSeparator(directory);
  // The result ends with the separator style of its parent: "/bink" and "Node" give "/bink/Node/",
  // while an empty parent gives "Node\".
  return base + std::string(name) + separatorOf(base.empty() ? "\\" : base);
}

BinkCfgFields BinkCfgDefaults(const ReaderSystem& system) {
  const std::string& dir = system.config.BinkleyPath;
  BinkCfgFields f;
  f.binkleyPath = dir;
  f.areasPath = system.config.AreasBBSPath;
  f.nodelistPath = SubDirectory(dir, "Node");
  f.userList = SubDirectory(dir, "Node") + "FidoUser.Lst";
  f.netFilesPath = SubDirectory(dir, "Files");
  f.netmailPath = SubDirectory(dir, "Matrix");
  return f;
}

std::string BinkleyCfgText(const ReaderSystem& system) {
  const config::SystemConfig& c = system.config;
  const msgbase::FidoAddress& a = c.SystemAddress;
  // Four ints of at most 11 characters, the 8 of "Address ", three separators and CR LF make 57,
  // so the line and its NUL fit in 64 bytes.
  char address[64];
  std::snprintf(address, sizeof address, "Address %d:%d/%d.%d\r\n", a.zone, a.net, a.node, a.point);
  const std::string netmail = system.declarations.empty() ? "" : system.declarations[0].path;
  return "System " + c.SystemName + "\r\nSysop " + c.SystemOperator + "\r\n" + address +
         "NetMail " + netmail + "\r\nNetFile " + c.NetFilesPath + "\r\nNodeList " + c.NodeListPath +
         "\r\n";
}

// Returns false only when the user declines an empty netmail area. The paths are stored by then
// and the next call sets them again, but the names, the address and Binkley.Cfg are not reached.
bool ApplyBinkCfg(const BinkCfgFields& f, ReaderSystem& system, msgbase::UserInterface& ui) {
  config::SystemConfig& c = system.config;
  // Growing the vector can move its elements, so this has to come before the two references are
  // taken. The later resize to 2 can only shrink the list and leaves both references valid.
  if (system.declarations.size() < 2) system.declarations.resize(2);
  config::AreaDeclaration& netmail = system.declarations[config::kNetmailRecord];
  config::AreaDeclaration& storage = system.declarations[config::kStorageRecord];
  netmail.kind = 'M';
  storage.kind = 'S';

  // A blank field keeps the path already configured and is taken over only when there is none to
  // keep. The node list and net file paths below have no such rule, so blanking them clears them.
  if (hasText(f.binkleyPath) || c.BinkleyPath.empty()) c.BinkleyPath = withSeparator(f.binkleyPath);
  if (hasText(f.areasPath) || c.AreasBBSPath.empty()) c.AreasBBSPath = withSeparator(f.areasPath);
  c.NodeListPath = withSeparator(f.nodelistPath);
  c.UserListPath = f.userList;
  c.NetFilesPath = withSeparator(f.netFilesPath);
  netmail.path = hasText(f.netmailPath) ? withSeparator(f.netmailPath) : "C:\\";
  if (netmail.name.empty()) netmail.name = "NetMail";

  if (f.netmailEdited) {
    // The netmail area is looked at now: an empty one is entered only when
    // the user says so, otherwise the dialog stays for another path.
    msgbase::MessageArea area;
    // The scan uses a scratch area, so the reader's own area table does not change while the
    // question is open.
    area.path = netmail.path;
    area.name = netmail.name;
    msgbase::ScanArea(area);
    if (area.count == 0) {
      const std::string text =
          msgbase::FormatBoxText("No Messages in %s.\n    Enter Area?", netmail.name.c_str());
      if (msgbase::ConfirmYesNo(ui, msgbase::kAppCaption, text) != msgbase::BoxAnswer::Yes)
        return false;
    }
  }

  c.SystemName = hasText(f.systemName) ? f.systemName : "Generic System";
  c.SystemOperator = hasText(f.sysopName) ? f.sysopName : "No sysop name";
  c.SystemAddress.zone = numberOr(f.zone, 1);
  c.SystemAddress.net = numberOr(f.net, 0);
  c.SystemAddress.node = numberOr(f.node, 0);
  c.SystemAddress.point = numberOr(f.point, 0);
  storage.path = withSeparator(c.BinkleyPath);
  storage.name = "Storage";
  // Each accepted run puts the quote line and the message and area defaults back to their starting
  // values, even if they were set before.
  c.QuoteLine = std::string(config::kDefaultQuoteLine);
  c.NetMsgDefaults = c.EchoMsgDefaults = c.LocalMsgDefaults = 0;
  c.NetAreaDefaults = c.EchoAreaDefaults = c.LocalAreaDefaults = 0;
  // Only the netmail and storage records stay; with seven declarations, the five echo or local
  // areas after them are dropped here.
  system.declarations.resize(2);

  const std::string file = c.BinkleyPath + "Binkley.Cfg";
  if (plat::dos::fileExists(file)) {
    const std::string question = msgbase::FormatBoxText("%s exists!  Overwrite?", file.c_str());
    // Declining the overwrite still counts as success: the new settings hold in memory and only
    // the existing file is left as it was.
    if (msgbase::AskYesNo(ui, "Create Binkley.Cfg", question) != msgbase::BoxAnswer::Yes)
      return true;
  }
  // A failed write is reported to the user, but the settings above stay in force and the result is
  // still true.
  if (!plat::dos::writeFileAtomic(file, BinkleyCfgText(system)))
    msgbase::WarningBox(ui, msgbase::kAppCaption,
                        msgbase::FormatBoxText("Couldn't create file %s!", file.c_str()));
  return true;
}

bool AreasBbsSession::Open(msgbase::UserInterface& ui) {
  if (system_.declarations.size() < 2) system_.declarations.resize(2);
  system_.declarations.resize(2);
  fileName_ = config::FileInDirectory(system_.config.AreasBBSPath, "AREAS.BBS");
  const std::string directory(plat::dos::directoryPart(fileName_));
  // An empty directory part means that the file name is relative to the current directory, so
  // there is nothing to check.
  if (!directory.empty() && !plat::dos::directoryExists(directory)) {
    msgbase::WarningBox(ui, msgbase::kAppCaption, "Can't create AREAS.BBS!");
    return false;
  }
  if (plat::dos::fileExists(fileName_)) {
    const std::string question =
        msgbase::FormatBoxText("%s exists!  Overwrite?", fileName_.c_str());
    if (msgbase::AskYesNo(ui, msgbase::kAppCaption, question) != msgbase::BoxAnswer::Yes)
      return false;
  }
  // The list opens with a line such as "Operator ! System" and a line with a lone semicolon; Save
  // adds its area lines after these.
  text_ = system_.config.SystemOperator + " ! " + system_.config.SystemName + "\r\n;\r\n";
  return true;
}

// Checks the boxes in the order path, name, link and returns the first blank one as the focus,
// with nothing added. Success also names the path box.
AreasBbsSession::SaveResult AreasBbsSession::Save(std::string_view path, std::string_view name,
                                                  std::string_view link,
                                                  msgbase::UserInterface& ui) {
  auto refuse = [&](std::string_view text, Box focus) {
    msgbase::WarningBox(ui, kChecksCaption, text);
    return SaveResult{false, focus};
  };
  if (!hasText(path)) return refuse("Must fill in Path", Box::Path);
  if (!hasText(name)) return refuse("Must fill in Echo Name", Box::Name);
  if (!hasText(link)) return refuse("Must fill in echo link", Box::Link);
  // The limit counts the netmail and storage records as well, so it allows two fewer echo areas
  // than kMaxAreas.
  if (system_.declarations.size() >= config::kMaxAreas) {
    msgbase::WarningBox(ui, msgbase::kAppCaption, config::kTooManyAreasText);
    return SaveResult{false, Box::Path};
  }
  config::AreaDeclaration area;
  area.path = withSeparator(path);
  area.name = std::string(name);
  config::CapitaliseTag(area.name);
  // Whatever case CapitaliseTag leaves, no letter from a to z remains in the tag after this loop.
  // Bytes outside that range are not changed here.
  for (char& ch : area.name)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  area.kind = 'E';
  // The system address is handed to the parser along with the link; of the result only net and
  // node are written to the line.
  const msgbase::FidoAddress echoLink = msgbase::ParseAddress(link, system_.config.SystemAddress);
  char line[600];
  std::snprintf(line, sizeof line, "%s %s %d/%d\r\n", area.path.c_str(), area.name.c_str(),
                echoLink.net, echoLink.node);
  text_ += line;
  // The text line is built before this move empties the area. Adding both together keeps the file
  // text and the declarations in step.
  system_.declarations.push_back(std::move(area));
  return SaveResult{true, Box::Path};
}

bool AreasBbsSession::Done(std::string_view path, std::string_view name, std::string_view link,
                           msgbase::UserInterface& ui) {
  // Text in the path box means an entry is still waiting, so it goes through the same checks as a
  // normal Save before the file is written. A blank path means there is nothing left to add.
  if (hasText(path)) Save(path, name, link, ui);
  if (!plat::dos::writeFileAtomic(fileName_, text_ + "\r\n")) {
    msgbase::WarningBox(ui, msgbase::kAppCaption, "Can't create AREAS.BBS!");
    return false;
  }
  return true;
}

void AreasBbsSession::Cancel() {
  // The minimum keeps resize from adding empty records when the list already holds fewer than two.
  system_.declarations.resize(std::min<std::size_t>(system_.declarations.size(), 2));
  text_.clear();
}

}  // namespace velmora::reader
