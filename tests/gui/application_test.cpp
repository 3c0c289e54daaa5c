// The desktop's application object: an allocation that fails in an event handler outside a command is
// reported and the event dropped; the program goes on.

#include <QtTest>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/application.h"

namespace tav {

namespace {

// An object whose events need more memory than there is.
class Greedy : public QObject {
  public:
    bool lengthError = false;
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++handled;
        if (lengthError) std::vector<double>().reserve(static_cast<std::size_t>(-1) / 4);
        throw std::bad_alloc();
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void outOfMemoryInAnEventIsReported() {
        auto* app = static_cast<Application*>(QCoreApplication::instance());
        std::vector<std::string> reported;
        app->reportOutOfMemory = [&reported](const std::string& text) { reported.push_back(text); };
        Greedy greedy;
        for (bool lengthError : {false, true}) {
            greedy.lengthError = lengthError;
            QEvent e(QEvent::User);
            QVERIFY(!QCoreApplication::sendEvent(&greedy, &e));
        }
        QCOMPARE(greedy.handled, 2);
        QCOMPARE(reported.size(), std::size_t(2));
        QVERIFY(
            reported[0].starts_with("Nicht genug Arbeitsspeicher: der letzte Schritt wurde abgebrochen."));
        // Events go on being delivered.
        QObject other;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&other, &e);
    }
};

}  // namespace tav

int main(int argc, char** argv) {
    tav::Application app(argc, argv);
    tav::ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
