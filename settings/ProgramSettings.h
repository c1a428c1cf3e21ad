#pragma once

#include "settings/GeneralSettings.h"
#include "settings/ProgramFolder.h"

#include <QObject>
#include <QString>

namespace mv {

// The program-wide settings: the one set of general settings the whole program shares,
// with the path of the template in force worked out from its code. Start-up reads them;
// a window that refreshes them reads them again; settingsChanged() tells whoever keeps
// something derived from them.
class ProgramSettings : public QObject {
    Q_OBJECT
public:
    explicit ProgramSettings(ProgramFolder folder, QObject* parent = nullptr);

    const ProgramFolder& folder() const { return m_folder; }
    QString filePath() const { return m_folder.settingsPath(); }

    const GeneralSettings& general() const { return m_general; }
    // The template named by the template code, resolved in the program folder.
    const QString& templatePath() const { return m_templatePath; }

    // Reads the general settings file again. A file that exists but cannot be read
    // throws SettingsError and leaves the values as they were; a missing file reads as
    // all-empty values.
    void reload();
    // Takes these values as the program-wide ones.
    void set(const GeneralSettings& settings);
    // Takes another template code (the external data settings screen picks or saves one).
    void setTemplateCode(const TemplateCode& code);

Q_SIGNALS:
    // The values or the template path changed.
    void settingsChanged();

private:
    ProgramFolder m_folder;
    GeneralSettings m_general;
    QString m_templatePath;
};

} // namespace mv
