#include "output_commands.h"

#include <memory>
#include <string>

#include "velmora/output/output_dialogs.h"
#include "velmora/output/print_message.h"
#include "velmora/output/save_text.h"
#include "velmora/output/store_message.h"
#include "velmora/reader/commands.h"

namespace velmora::reader {
namespace {

class Output {
 public:
  Output(MainWindow& main, msgbase::UserInterface& ui) : main_(main), ui_(ui) {}

  // Saves the message on screen; nothing happens while editing or when no
  // message is shown.
  void Save(output::SaveKind kind) {
    const ReaderState& s = main_.reader().state();
    if (s.editMode || !s.showing) return;
    const output::SavedMessage message{s.header, s.displayText};
    output::RunSaveTextDialog(main_.handle(), kind, message, saveName_, ui_);
  }

  // Prints the message on screen on the printer WIN.INI names; without one,
  // or when the printer fails, nothing is said.
  void Print() {
    const ReaderState& s = main_.reader().state();
    if (s.editMode || !s.showing) return;
    output::PrintMessage(main_.handle(), s.header, s.displayText);
  }

  // Button and command 102: Save while editing; otherwise stores the current
  // message in the storage area and offers to delete it where it was.
  void StoreOrSave() {
    Reader& r = main_.reader();
    ReaderState& s = r.state();
    if (s.editMode) {
      r.SaveEdit();
      return;
    }
    if (s.storageMode || s.position.area == msgbase::kStorageArea || r.currentArea().count == 0 ||
        s.position.current == 0)
      return;
    msgbase::MessageBaseContext ctx{r.system().table, s.position, ui_, r};
    output::StoreMessage(ctx, s.position.area, s.position.current);
    main_.RepaintHeader();
  }

  void MailScanner() {
    if (main_.reader().state().editMode) return;
    output::RunLaunchMailerDialog(main_.handle(), main_.reader().system().config.ScannerPath, ui_);
  }

 private:
  MainWindow& main_;
  msgbase::UserInterface& ui_;
  std::string saveName_{output::kDefaultSaveName};  // kept for the whole run
};

}  // namespace

void InstallOutput(MainWindow& main, msgbase::UserInterface& ui) {
  auto out = std::make_shared<Output>(main, ui);
  main.SetCommandHandler(cmd::SaveMessage, [out] { out->Save(output::SaveKind::WithHeader); });
  main.SetCommandHandler(cmd::SaveText, [out] { out->Save(output::SaveKind::TextOnly); });
  main.SetCommandHandler(cmd::Store, [out] { out->StoreOrSave(); });
  main.SetCommandHandler(cmd::Print, [out] { out->Print(); });
  main.SetCommandHandler(cmd::MailScanner, [out] { out->MailScanner(); });
}

}  // namespace velmora::reader
