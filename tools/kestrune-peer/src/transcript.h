#pragma once
// A transcript of one peer run as JSON lines:
//   {"t":12,"kind":"rx","data":"ATDT0123456789\r"}     bytes from the DTE
//   {"t":14,"kind":"tx","data":"\r\nCONNECT 2400\r\n"}  bytes to the DTE
//   {"t":14,"kind":"event","data":"service prompt locality"}
// t is milliseconds since the peer started.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace peer {

std::string JsonEscape(std::string_view bytes);

class Transcript {
 public:
  Transcript() = default;
  explicit Transcript(const std::string& path);
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  bool ok() const { return file_ != nullptr; }
  void write(std::int64_t t, std::string_view kind, std::string_view data);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace peer
