#include "AppMenu.h"

#include "FileReveal.h"
#include "Logger.h"
#include "MultiLanguage.h"
#include "ProductConstants.h"
#include "QAbout.h"
#include "QNetWorkProcess.h"
#include "RegistryTool.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QUrl>

namespace {

struct LanguageItem
{
    const char* name; // the language's own name, never translated
    int number;
};

// Created in the order of the language numbers, listed alphabetically by their own names.
const LanguageItem kLanguagesByNumber[] = {
    {"English", 1}, {"Français", 2}, {"Português", 3}, {"Italiano", 4},
    {"Deutsch", 5}, {"Español", 6}, {"日本語", 7},
};
const int kMenuOrder[] = {5, 1, 6, 2, 4, 3, 7};

void openWebPage(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

// Shows the log the way a row shows its output: selected in the file manager. This hour's file
// is there once a message of this hour has been written; until then the folder with the earlier
// hours' files is what there is to show.
void showLog()
{
    const QString file = Logger::currentLogFile();
    if (QFileInfo::exists(file))
        FileReveal::reveal(file);
    else
        FileReveal::showFolder(Logger::gLogDir);
}

} // namespace

AppMenu::AppMenu(QObject* parent)
    : QObject(parent)
{
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, this, &AppMenu::retranslationUi);
}

AppMenu::~AppMenu()
{
    delete m_helpMenu;
    delete m_fileMenu;
    // Never reached while the program runs (the menus live as long as the main window); owned
    // here so that nothing is left behind when the window does go.
    delete m_applicationMenu;
    delete m_languageMenu;
}

QMenu* AppMenu::createHelpMenu()
{
    m_helpMenu = new QMenu(tr("Help"));
    m_languageAction = new QAction(tr("Language"), m_helpMenu);
    m_userGuideAction = new QAction(tr("User Guide"), m_helpMenu);
    m_faqAction = new QAction(tr("Product FAQ"), m_helpMenu);
    m_supportAction = new QAction(tr("Feedback and Support"), m_helpMenu);
    if (!g_link_guide.isEmpty())
        m_helpMenu->addAction(m_userGuideAction);
    m_supportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Named after what opens the log folder on this platform: the desktop's file manager.
    m_showLogAction = new QAction(tr("Show Log in File Manager"), m_helpMenu);
    m_helpMenu->addAction(m_faqAction);
    m_helpMenu->addAction(m_supportAction);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(m_showLogAction);
    connect(m_helpMenu, &QMenu::triggered, this, &AppMenu::onSystemMenuEvent);
    m_userGuideAction->setData(1);
    m_faqAction->setData(2);
    m_supportAction->setData(3);
    m_showLogAction->setData(6);

    m_languageMenu = new QMenu;
    QAction* byNumber[8] = {};
    for (const LanguageItem& language : kLanguagesByNumber) {
        auto* action = new QAction(QString::fromUtf8(language.name), m_languageMenu);
        action->setData(language.number);
        connect(action, &QAction::triggered, this, &AppMenu::languageSwitch);
        byNumber[language.number] = action;
    }
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int number : kMenuOrder)
        group->addAction(byNumber[number]);
    m_languageMenu->addActions(group->actions());
    m_languageAction->setMenu(m_languageMenu);

    const int stored = RegistryTool::instance()->getLanguageVal();
    const QList<QAction*> languages = group->actions();
    for (QAction* action : languages) {
        if (action->data().toInt() == stored) {
            action->setCheckable(true);
            action->setChecked(true);
            break;
        }
    }
    return m_helpMenu;
}

QMenu* AppMenu::createDefaultMenu()
{
    m_applicationMenu = new QMenu;
    // On the home platform the system files these items under the program's name; a menu bar
    // that does not do so shows the menu under that name.
    m_applicationMenu->setTitle(g_product_name);
    m_checkUpdatesAction = new QAction(tr("Check for Updates"), m_applicationMenu);
    m_aboutAction = new QAction(tr("About"), m_applicationMenu);
    m_aboutAction->setMenuRole(QAction::AboutRole);
    m_applicationMenu->addAction(m_aboutAction);
    m_checkUpdatesAction->setMenuRole(QAction::ApplicationSpecificRole);
    m_applicationMenu->addSeparator();
    m_applicationMenu->addAction(m_checkUpdatesAction);
    m_aboutAction->setData(4);
    m_checkUpdatesAction->setData(5);
    connect(m_applicationMenu, &QMenu::triggered, this, &AppMenu::onSystemMenuEvent);
    return m_applicationMenu;
}

QMenu* AppMenu::createFileMenu()
{
    m_fileMenu = new QMenu(tr("File"));
    m_addFilesAction = new QAction(tr("Add Files..."), m_fileMenu);
    m_addFilesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_addFilesAction->setData(2);
    m_clearAllAction = new QAction(tr("Clear All"), m_fileMenu);
    m_clearAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace));
    m_clearAllAction->setData(0);
    m_selectAllAction = new QAction(tr("Select All"), m_fileMenu);
    m_selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_selectAllAction->setData(1);
    m_closeAction = new QAction(tr("Close"), m_fileMenu);
    m_closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_closeAction->setData(3);
    m_fileMenu->addAction(m_addFilesAction);
    m_fileMenu->addAction(m_clearAllAction);
    m_fileMenu->addAction(m_selectAllAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_closeAction);
    return m_fileMenu;
}

QMenu* AppMenu::getLanguageMenu()
{
    return m_languageMenu;
}

void AppMenu::retranslationUi()
{
    if (m_helpMenu) {
        m_helpMenu->setTitle(tr("Help"));
        m_languageAction->setText(tr("Language"));
        m_userGuideAction->setText(tr("User Guide"));
        m_faqAction->setText(tr("Product FAQ"));
        m_supportAction->setText(tr("Feedback and Support"));
        m_showLogAction->setText(tr("Show Log in File Manager"));
    }
    if (m_fileMenu) {
        m_fileMenu->setTitle(tr("File"));
        m_addFilesAction->setText(tr("Add Files..."));
        m_clearAllAction->setText(tr("Clear All"));
        m_selectAllAction->setText(tr("Select All"));
        m_closeAction->setText(tr("Close"));
    }
    if (m_applicationMenu) {
        m_checkUpdatesAction->setText(tr("Check for Updates"));
        m_aboutAction->setText(tr("About"));
    }
}

void AppMenu::onSystemMenuEvent(QAction* action)
{
    switch (action->data().toInt()) {
    case 1:
        openWebPage(g_link_guide);
        break;
    case 2:
        openWebPage(g_link_faq);
        break;
    case 3:
        openWebPage(g_link_support);
        break;
    case 4:
        QAbout::showAboutWindow();
        break;
    case 5: {
        QNetWorkProcess* updateCheck = QNetWorkProcess::shareInstance(nullptr);
        updateCheck->version_check_clicked();
        updateCheck->checkUpdate();
        break;
    }
    case 6:
        showLog();
        break;
    default:
        break;
    }
}

void AppMenu::languageSwitch()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    setLanguageActionChecked(action);
    const int language = action->data().toInt();
    MultiLanguage::instance()->languageSwitch(language);
    RegistryTool::instance()->setLanguageVal(language);
}

void AppMenu::setLanguageActionChecked(QAction* action)
{
    action->setCheckable(true);
    action->setChecked(true);
}
