// The stored interface language: the native per-user store named by the blank-free product name.

#include "RegistryTool.h"

#include "ProductConstants.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

namespace {

// Where the native per-user store of organisation "Brevalo" and application "BrevaloPressvane"
// lives on Linux; each test runs with a temporary XDG_CONFIG_HOME.
QString languageStorePath()
{
    // Uses XDG_CONFIG_HOME as it stands; if it were unset, the path would start at the root, which
    // initTestCase rules out.
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Brevalo/BrevaloPressvane.conf");
}

QString fileText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as no text, so the contains check below then fails and
    // prints that text as its message.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The tests share one RegistryTool and one store file and run in declaration order. initTestCase
// and the first test need the file still absent, and later tests overwrite or remove the language
// value left by earlier ones.
class tst_RegistryTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartReadsEnglishAndWritesNothing();
    void opensTheStoreUnderTheBlankFreeName();
    void storedValueRoundTrip_data();
    void storedValueRoundTrip();
    void valueThatIsNoNumberReadsZero();
    void organisationWideValueIsNotRead();
    void updateCheckStoreIsAnotherStore();
    void singletonStaysTheSame();
};

void tst_RegistryTool::initTestCase()
{
    // Without a config folder of its own, the test would read and write the user's real store.
    QVERIFY2(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"), "run through CTest: the test needs its own config folder");
    QVERIFY(!QFileInfo::exists(languageStorePath()));
}

void tst_RegistryTool::firstStartReadsEnglishAndWritesNothing()
{
    // 1 is what a missing value reads as, and reading alone must not create the file.
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 1);
    QVERIFY(!QFileInfo::exists(languageStorePath()));
}

void tst_RegistryTool::opensTheStoreUnderTheBlankFreeName()
{
    // The test relies on instance() having set both names; the blank is dropped only from the
    // application name.
    RegistryTool::instance();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Brevalo"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("BrevaloPressvane"));
    QCOMPARE(g_product_name, QStringLiteral("Brevalo Pressvane")); // the constant itself keeps its blank
}

void tst_RegistryTool::storedValueRoundTrip_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 5;
    QTest::newRow("Japanese") << 7;
    QTest::newRow("English") << 1;
    QTest::newRow("zero") << 0;
    // Any int is stored exactly as given, with no clamping to known language numbers.
    QTest::newRow("above the languages") << 42;
    QTest::newRow("negative") << -3;
}

void tst_RegistryTool::storedValueRoundTrip()
{
    QFETCH(int, language);
    RegistryTool::instance()->setLanguageVal(language);
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), language);
    // Written at once: the file already holds it.
    QVERIFY2(fileText(languageStorePath()).contains(QStringLiteral("language=%1").arg(language)),
             qPrintable(fileText(languageStorePath())));
}

void tst_RegistryTool::valueThatIsNoNumberReadsZero()
{
    {
        // Writes a value that is no number straight into the same store, in its own scope so that
        // it is synced and closed before RegistryTool reads it. Such a value must read as 0, not
        // as the default 1.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevalo"),
                        QStringLiteral("BrevaloPressvane"));
        store.setValue(QStringLiteral("language"), QStringLiteral("Deutsch"));
        store.sync();
    }
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 0);
}

void tst_RegistryTool::organisationWideValueIsNotRead()
{
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevalo"),
                        QStringLiteral("BrevaloPressvane"));
        // The application's own value is removed, so a fallback to the organisation-wide file,
        // which QSettings enables by default, is the only place a value could come from. Reading 1
        // shows that no such fallback is used.
        store.remove(QStringLiteral("language"));
        QSettings organisation(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevalo"));
        organisation.setValue(QStringLiteral("language"), 6);
        organisation.sync();
        store.sync();
    }
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 1);
}

void tst_RegistryTool::updateCheckStoreIsAnotherStore()
{
    RegistryTool::instance()->setLanguageVal(3);
    // A store under the product name with its blank is a different file; fallbacks are turned off
    // so that contains looks at that file alone.
    QSettings updateStore(QSettings::NativeFormat, QSettings::UserScope, g_organization, g_product_name);
    QVERIFY(updateStore.fileName() != languageStorePath());
    updateStore.setFallbacksEnabled(false);
    QVERIFY(!updateStore.contains(QStringLiteral("language")));
}

void tst_RegistryTool::singletonStaysTheSame()
{
    RegistryTool* first = RegistryTool::instance();
    QCOMPARE(RegistryTool::instance(), first);
    QCOMPARE(RegistryTool::m_instance, first);
}

QTEST_GUILESS_MAIN(tst_RegistryTool)
#include "tst_RegistryTool.moc"
