// Installs the library's translation catalogue "tarsin6_qt.qm" for the system
// locale when the application object is constructed, and again when the
// application's language changes.
#ifndef TARSIN_TRANSLATIONLOADER_P_H
#define TARSIN_TRANSLATIONLOADER_P_H

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Tarsin {

// The start-up routine that the library registers as a Qt pre-routine. Safe
// to call from any thread: off the application thread the first load is
// posted to it and happens when it processes events.
void startTranslations();

// The locale names tried after "en" for a locale, in order: the underscore
// name, the BCP 47 name, and the language alone when the name has a
// territory. Empty for "en" itself.
QStringList catalogueLocaleNames(const QLocale &locale);

// The asset path of the catalogue for one locale name.
QString catalogueAssetPath(const QString &localeName);

} // namespace Tarsin

#endif
