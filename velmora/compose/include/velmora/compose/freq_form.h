#pragma once
// "Freq" ("Request a File"): a file request written at once into the netmail
// area, from the sysop to "Sysop" with an empty text.
#include "velmora/compose/compose_forms.h"

namespace velmora::compose {

class FreqForm {
 public:
  static constexpr std::string_view kResource = "Freq";
  static constexpr std::string_view kCaption = "Request a File";
  static constexpr std::uint16_t kFiles = 995, kAddress = 994, kCrash = 901, kHold = 909;

  // NetMsgDefaults with LOCAL and FREQ (an attach or update request bit of
  // the defaults gives way to FREQ).
  explicit FreqForm(const config::SystemConfig& config);

  std::string text(std::uint16_t id) const;
  void setText(std::uint16_t id, std::string_view text);
  bool checked(std::uint16_t id) const;
  void Click(std::uint16_t id);  // Crash and Hold exclude each other
  std::uint16_t attributes() const { return attributes_; }
  std::uint16_t focus() const { return kFiles; }

  FormResult Ok(const plat::dos::LocalTime& now) const;

 private:
  const config::SystemConfig& config_;
  std::string files_, address_;
  std::uint16_t attributes_ = 0;
};

}  // namespace velmora::compose
