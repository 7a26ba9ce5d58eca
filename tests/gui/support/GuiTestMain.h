#pragma once

// The main of every desktop test. Before the application object exists the
// test program gets a home of its own: HOME, the XDG folders and the working
// folder point into a temporary folder, and QStandardPaths runs in test mode,
// so the recent-file list, the user's Settings.ini and the read backups of
// whoever runs the tests are never touched. After the run the places a
// desktop test could reach outside that home (the program's folders in the
// real home, the home itself, the sources' tests/ and res/ folders, the
// program folder of the build) are compared with how they were before; a
// change fails the test program and names what changed.
#include <QApplication>
#include <QtTest>
#include <map>
#include <string>
#include <vector>

namespace guitest {

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The temporary folder that stands for the home of the test program.
    const std::string& Root() const { return m_root; }
    // Answers 0 when nothing outside the sandbox changed during the run; else
    // prints every change on standard error and answers 1.
    int CheckOutside() const;

private:
    std::string m_root;
    std::map<std::string, std::string> m_before;
};

} // namespace guitest

#define TEV_GUI_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[]) {                                                             \
        guitest::Sandbox sandbox;                                                                  \
        int status = 0;                                                                            \
        {                                                                                          \
            QApplication app(argc, argv);                                                          \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
            TestObject tc;                                                                         \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            status = QTest::qExec(&tc, argc, argv);                                                \
        }                                                                                          \
        const int outside = sandbox.CheckOutside();                                                \
        return status != 0 ? status : outside;                                                     \
    }
