/*
 * Fills a ReaderSystem in stages that build on each other: the paths come before the files found
 * through them, and the declarations before the area table made from them. When a load fails, a
 * dialog gets its turn, and startup stops with false only if that fails too.
 */
#include "velmora/reader/startup.h"

#include "velmora/config/area_list.h"
#include "velmora/config/mailer_config.h"
#include "velmora/config/reporter.h"
#include "velmora/config/settings.h"
#include "velmora/reader/settings_keys.h"

namespace velmora::reader {

bool LoadConfiguration(ReaderSystem& system, StartupDialogs& dialogs, msgbase::UserInterface& ui) {
  config::UserInterfaceReporter reporter(ui);
  system.configDirectory = config::FindConfigDirectory();
  config::DeriveConfigPaths(system.config, system.configDirectory);
  system.config.ColorRead = config::RgbColor(0, 150, 0);
  system.config.ColorUnread = config::RgbColor(150, 0, 200);

  if (!config::LoadMailerConfig(system.configDirectory, config::Dialect::Editor, system.config,
                                system.declarations, &reporter) &&
      !dialogs.RunBinkCfg(system))
    return false;
  if (!config::LoadAreaList(system.config.AreasBBSPath, config::Dialect::Editor,
                            system.declarations, &reporter) &&
      !dialogs.RunAreasBbs(system))
    return false;

  system.nodelist.emplace(system.config.NodeListPath);
  // The result is not checked, so a nodelist index that fails to load does not stop startup.
  system.nodelist->LoadNodelistIndex();
  system.nodelistDirectory = system.config.NodeListPath;

  config::ReadOrCreateSettings(system.config, system.declarations, &reporter);
  // Without a stored entry this is 0, the first area.
  system.config.DefaultArea = ReadDefaultArea();
  system.BuildAreaTable();
  system.index.valid = true;
  return true;
}

}  // namespace velmora::reader
