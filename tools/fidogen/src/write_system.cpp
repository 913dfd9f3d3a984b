/*
 * Writes a system description out as a folder tree: mailer configuration, area list, message
 * files, compiled nodelist and, on request, Windows settings. The text builders turn the
 * description into strings, and WriteSystem passes these, along with the encoded messages, to a
 * single Writer. The Writer resolves names below its root, adds up the bytes and remembers
 * failures. Writing goes on after a failure, and the result is decided once at the end. Paths
 * inside the configuration use the description's own root through DosPath, which may differ from
 * the host folder being written.
 */
#include <fstream>

#include "platform/dos/little_endian.h"
#include "tools/fidogen/nodelist_compiler.h"
#include "tools/fidogen/system.h"

namespace fidogen {
namespace {

namespace fs = std::filesystem;

class Writer {
 public:
  explicit Writer(fs::path root) : root_(std::move(root)) {}

  // The name must be relative, because joining an absolute path would discard root_. Errors from
  // making the parent folder are not looked at here: if the folder is missing, opening the file
  // fails and is caught after the close.
  bool File(std::string_view relative, std::string_view bytes) {
    const fs::path target = root_ / fs::path(std::string(relative));
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The assignment is intended: it records the failure and returns false in one step.
    if (!out) return ok_ = false;
    summary_.bytes += bytes.size();
    return true;
  }
  bool Directory(std::string_view relative) {
    std::error_code ec;
    fs::create_directories(root_ / fs::path(std::string(relative)), ec);
    return !ec || (ok_ = false);
  }
  // File adds the bytes itself; WriteSystem counts areas and message files through this reference.
  WriteSummary& summary() { return summary_; }
  bool ok() const { return ok_; }

 private:
  fs::path root_;
  WriteSummary summary_;
  // Once false it stays false, so callers may ignore the result of each single write.
  bool ok_ = true;
};

std::string Word(std::uint16_t value) {
  std::string out;
  plat::dos::appendLe16(out, value);
  return out;
}

// Adds a slash just where one is missing; an empty directory gives the bare name.
std::string Join(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// The mark travels in the replyTo field. The fixed date keeps the output the same from run to run.
StoredMessage HighWaterMessage(std::uint16_t mark) {
  StoredMessage m;
  m.fromName = "QMail";
  m.toName = "All";
  m.subject = "High water mark";
  m.written = {1991, 6, 1, 0, 0, 0};
  m.replyTo = mark;
  m.attribute = 0x0100;
  return m;
}

// Areas with applicationLine get their line here, and AreaList leaves them out.
std::string BinkleyConfig(const SystemDescription& s) {
  std::string cfg = "; BinkleyTerm configuration\r\n";
  cfg += "System " + s.systemName + "\r\n";
  cfg += "Sysop " + s.sysop + "\r\n";
  cfg += "Address " + s.address + "\r\n";
  cfg += "Baud 2400\r\nPort 1\r\n";
  for (const AreaPlan& a : s.areas)
    if (a.kind == 'M') cfg += "NetMail " + DosPath(s, a.directory, true) + "\r\n";
  cfg += "NetFile " + DosPath(s, "INBOUND", true) + "\r\n";
  if (!s.nodelistText.empty()) cfg += "NodeList " + DosPath(s, "NODELIST", true) + "\r\n";
  cfg += "Hold " + DosPath(s, "OUTBOUND", true) + "\r\n";
  for (const AreaPlan& a : s.areas)
    if (a.applicationLine)
      cfg += std::string("Application Velmora Area ") + a.kind + "," + a.tag + "," +
             DosPath(s, a.directory, true) + "\r\n";
  return cfg;
}

// Begins with the origin text and the sysop, split by " ! ". Each listed area then has its path
// without a closing separator, its tag and its links, such as "D:\ECHO\TECH TECH 2:250/20"; kind
// 'P' puts "#" in front.
std::string AreaList(const SystemDescription& s) {
  std::string list = s.originText + " ! " + s.sysop + "\r\n";
  list += "; area list of the echo processor\r\n";
  list += "-NOKILL\r\n";
  for (const AreaPlan& a : s.areas) {
    if (a.kind == 'M' || a.kind == 'S' || a.applicationLine) continue;
    if (a.kind == 'P') list += "#";
    list += DosPath(s, a.directory, false) + " " + a.tag;
    for (const std::string& link : a.links) list += " " + link;
    list += "\r\n";
  }
  return list;
}

std::string SettingsFile(const SystemDescription& s) {
  std::string ini = "[Velmora]\r\n";
  for (const AreaPlan& a : s.areas)
    if (a.kind == 'M') ini += "NetMailPath=" + DosPath(s, a.directory, true) + "\r\n";
  ini += "SystemOperator=" + s.sysop + "\r\n";
  ini += "SystemName=" + s.systemName + "\r\n";
  ini += "SystemAddress=" + s.address + ".0\r\n";
  if (!s.nodelistText.empty()) {
    ini += "NodeListPath=" + DosPath(s, "NODELIST", true) + "\r\n";
    ini += "UserListPath=" + DosPath(s, "NODELIST", true) + "FidoUser.Lst\r\n";
  }
  ini += "FileStoragePath=" + DosPath(s, "BINK", true) + "\r\n";
  // Extra settings come last, in the order in which the description holds them.
  for (const auto& [key, value] : s.extraSettings) ini += key + "=" + value + "\r\n";
  return ini;
}

constexpr std::string_view kWinIni =
    "[windows]\r\nload=\r\nrun=\r\n\r\n"
    "[intl]\r\niCountry=44\r\nsCountry=United Kingdom\r\niDate=1\r\nsDate=/\r\n"
    "iTime=1\r\nsTime=:\r\ns1159=\r\ns2359=\r\niTLZero=1\r\n";

}  // namespace

// The last character of the root picks the style. With "D:\" the directory "ECHO/TECH" becomes
// "D:\ECHO\TECH\"; with "/x/" it becomes "/x/ECHO/TECH/". The root must end in its separator, as
// none is inserted, and an empty relative name returns the root unchanged.
std::string DosPath(const SystemDescription& system, std::string_view relative, bool directory) {
  const bool dos = !system.dosRoot.empty() && system.dosRoot.back() == '\\';
  std::string path = system.dosRoot;
  for (char c : relative) path += (c == '/' && dos) ? '\\' : c;
  if (directory && !relative.empty()) path += dos ? '\\' : '/';
  return path;
}

std::optional<WriteSummary> WriteSystem(const SystemDescription& s, const fs::path& hostRoot) {
  Writer w(hostRoot);
  w.File("BINK/BINKLEY.CFG", BinkleyConfig(s));
  w.File("BINK/AREAS.BBS", AreaList(s));
  w.Directory("INBOUND");
  w.Directory("OUTBOUND");
  for (const AreaPlan& a : s.areas) {
    // Kind 'S' is written to BINK, whatever its directory field holds.
    const std::string dir = a.kind == 'S' ? std::string("BINK") : a.directory;
    w.Directory(dir);
    for (const auto& [number, message] : a.messages) {
      w.File(Join(dir, std::to_string(number) + ".MSG"), EncodeMessage(message));
      ++w.summary().messageFiles;
    }
    // Written after the area's messages and truncating what is there, so an area with a mark must
    // number its own messages from 2.
    if (a.highWater) {
      w.File(Join(dir, "1.MSG"), EncodeMessage(HighWaterMessage(*a.highWater)));
      ++w.summary().messageFiles;
    }
    if (a.lastRead) w.File(Join(dir, "LASTREAD"), Word(*a.lastRead));
    ++w.summary().areas;
  }
  if (!s.nodelistText.empty()) {
    CompiledNodelist nodelist = CompileNodelist(s.nodelistText, s.nodelistZone);
    w.File("NODELIST/NODELIST.IDX", nodelist.index);
    w.File("NODELIST/NODELIST.DAT", nodelist.data);
    w.File("NODELIST/FidoUser.Lst", nodelist.userList);
    w.File("NODELIST/NODELIST.TXT", s.nodelistText);
  }
  if (s.writeWindowsDirectory) {
    w.File("WINDOWS/WIN.INI", kWinIni);
    w.File("WINDOWS/Velmora.Ini", SettingsFile(s));
  }
  // After a failure the counts are dropped, though files already written remain.
  if (!w.ok()) return std::nullopt;
  return w.summary();
}

}  // namespace fidogen
