// Translation catalogue loading. At construction of the application object
// the library installs "en" and then the first catalogue that exists for the
// system locale, tried as "de_CH", "de-CH", "de"; a watcher on the application
// object loads again when a language change brings another locale name.
// Translators are children of the application object; a catalogue that is
// missing or unreadable is skipped silently.

#include "runtime/translationloader_p.h"

#include "runtime/assetpath_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QTimerEvent>
#include <QtCore/QTranslator>

namespace Tarsin {

namespace {

QString underscoreName(const QLocale &locale)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return locale.name(QLocale::TagSeparator::Underscore);
#else
    return locale.name(); // always "language_TERRITORY" before Qt 6.7
#endif
}

QString hyphenBcp47Name(const QLocale &locale)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return locale.bcp47Name(QLocale::TagSeparator::Dash);
#else
    return locale.bcp47Name(); // always hyphenated before Qt 6.7
#endif
}

// Installs the catalogue for one locale name; true when one was installed.
bool loadCatalogue(const QString &localeName)
{
    const QString path = resolveAssetPath(catalogueAssetPath(localeName));
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(path, QString(), QString(), QString())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void loadTranslations(bool reload);

// Loads again when a language change brings a new system locale name. It
// never swallows the event.
class LanguageChangeWatcher : public QObject
{
public:
    explicit LanguageChangeWatcher(QObject *parent)
        : QObject(parent), mLoadedLanguage(underscoreName(QLocale::system()))
    {
    }
    ~LanguageChangeWatcher() override = default;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            const QString language = underscoreName(QLocale::system());
            if (language != mLoadedLanguage) {
                mLoadedLanguage = language;
                loadTranslations(true);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString mLoadedLanguage;
};

// Carries the first load onto the application thread when the start-up
// routine runs elsewhere, then deletes itself.
class Loader : public QObject
{
protected:
    void timerEvent(QTimerEvent *) override
    {
        loadTranslations(false);
        deleteLater();
    }
};

void loadTranslations(bool reload)
{
    loadCatalogue(QStringLiteral("en"));
    for (const QString &name : catalogueLocaleNames(QLocale::system())) {
        if (loadCatalogue(name))
            break;
    }
    if (!reload) {
        QCoreApplication *app = QCoreApplication::instance();
        app->installEventFilter(new LanguageChangeWatcher(app));
    }
}

// Registered when the library is loaded; Qt calls it when the application
// object is constructed, or at once if it exists already.
struct StartUpRegistration {
    StartUpRegistration() { qAddPreRoutine(startTranslations); }
};
const StartUpRegistration startUpRegistration;

} // namespace

QString catalogueAssetPath(const QString &localeName)
{
    return QLatin1String(assetSharePrefix) + QLatin1String("locale/") + localeName
        + QLatin1String("/LC_MESSAGES/tarsin6_qt.qm");
}

QStringList catalogueLocaleNames(const QLocale &locale)
{
    const QString name = underscoreName(locale);
    if (name == QLatin1String("en"))
        return {};
    QStringList names{name, hyphenBcp47Name(locale)};
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore > 0)
        names.append(name.left(underscore));
    return names;
}

void startTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        loadTranslations(false);
        return;
    }
    auto *loader = new Loader;
    loader->moveToThread(app->thread());
    QCoreApplication::postEvent(loader, new QTimerEvent(0), Qt::HighEventPriority);
}

} // namespace Tarsin
