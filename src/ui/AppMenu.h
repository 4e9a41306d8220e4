#pragma once

#include <QObject>

class QAction;
class QMenu;

// Builds the menus of the menu bar (application menu, File, Language, Help) and carries out
// what is not the main window's business: About, the update check, the Help pages, the log and
// the interface language. Every item carries an integer in its action data, and the
// handlers go by that number, never by the translated text. The names of the languages are not
// translated.
class AppMenu : public QObject
{
    Q_OBJECT

public:
    explicit AppMenu(QObject* parent);
    ~AppMenu() override;

    // Builds the Help menu, and with it the Language menu.
    QMenu* createHelpMenu();
    // The application menu: About (4) and Check for Updates (5).
    QMenu* createDefaultMenu();
    // The File menu: Add Files... (2), Clear All (0), Select All (1), Close (3). Its items are
    // carried out by whoever connects to its triggered signal.
    QMenu* createFileMenu();
    // The menu of the "Language" action; its title in a menu bar is that action's text.
    QMenu* getLanguageMenu();

    // Sets every text again in the language now loaded.
    void retranslationUi();
    // The application menu and the Help menu, by the action's data.
    void onSystemMenuEvent(QAction* action);
    // A language item: checks it, switches to its language and stores the choice.
    void languageSwitch();
    void setLanguageActionChecked(QAction* action);

private:
    QMenu* m_helpMenu = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_applicationMenu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QAction* m_languageAction = nullptr;
    QAction* m_userGuideAction = nullptr;
    QAction* m_faqAction = nullptr;
    QAction* m_supportAction = nullptr;
    QAction* m_showLogAction = nullptr;
    QAction* m_addFilesAction = nullptr;
    QAction* m_clearAllAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_closeAction = nullptr;
    QAction* m_checkUpdatesAction = nullptr;
    QAction* m_aboutAction = nullptr;
};
