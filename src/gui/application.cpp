#include "gui/application.h"

#include <QMessageBox>
#include <new>
#include <stdexcept>

#include "gui/qt_text.h"

namespace tav {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    reportOutOfMemory = [](const std::string& text) {
        QMessageBox::critical(QApplication::activeWindow(), "Tavolex", qs(text));
    };
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (reportOutOfMemory)
        reportOutOfMemory(
            "Nicht genug Arbeitsspeicher: der letzte Schritt wurde abgebrochen. Die Tabelle bleibt geöffnet; "
            "bitte speichern.");
    return false;
}

}  // namespace tav
