/*
 * Decides what happens to the database as the program closes: with automatic backups off it leaves
 * the choice to a prompt, otherwise it makes a copy and prunes old ones once that copy exists.
 */
#include "backup.h"
#include "backupfiles.h"
#include "backupprompt.h"

#include "store/appsettings.h"
#include "store/day.h"
#include "store/settings.h"
#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QDir>

namespace admin {

void CloseTimeBackup(ui::AppContext& ctx, QWidget* parent) {
    if (ctx.skipCloseTimeBackup)
        return;
    ui::guard(parent, [&] {
        if (!ctx.settings.readBool(QLatin1String(store::mainset::AutoBackup), false)) {
            TF_backup prompt(ctx, parent);
            prompt.exec();
            return;
        }
        const QString folder = backups::folderSetting(ctx.settings, false);
        const QString dir = QDir::fromNativeSeparators(folder.trimmed());
        // backups::write refuses a missing folder, so mkpath creates it first. A relative path or
        // a failed mkpath gives an empty outcome, which ends in the same folder message as a
        // FolderError caught in backupNow.
        const BackupOutcome outcome = QDir::isAbsolutePath(dir) && QDir().mkpath(dir) ? backupNow(ctx, folder, parent)
                                                                                     : BackupOutcome{};
        if (!outcome.problem.isEmpty()) {
            ui::msg::error(parent, outcome.problem);
            return;
        }
        if (!outcome.made) {
            ui::msg::info(parent, QStringLiteral("你设置的备份文件夹不存在！，请在【用户设置】-【其它设置】里更改"));
            return; // old backups stay while no new one could be written
        }
        PruneOldBackups(folder, backups::pruneThreshold(store::Clock::today()));
    });
}

} // namespace admin
