/*
 * Keeps the shared general settings together with the template path derived from them. set() emits
 * settingsChanged() only when the values or that path differ.
 */
#include "settings/ProgramSettings.h"

namespace mv {

// m_general is declared before m_templatePath, so it is already constructed when its template code
// is read here.
ProgramSettings::ProgramSettings(ProgramFolder folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_templatePath(m_general.disVeriSablon.path(m_folder))
{
}

void ProgramSettings::reload()
{
    set(GeneralSettings::read(m_folder.settingsPath()));
}

void ProgramSettings::set(const GeneralSettings& settings)
{
    const QString path = settings.disVeriSablon.path(m_folder);
    const bool changed = settings != m_general || path != m_templatePath;
    m_general = settings;
    m_templatePath = path;
    if (changed)
        Q_EMIT settingsChanged();
}

void ProgramSettings::setTemplateCode(const TemplateCode& code)
{
    GeneralSettings s = m_general;
    s.disVeriSablon = code;
    set(s);
}

} // namespace mv
