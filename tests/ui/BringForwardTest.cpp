// The running program's side of a second start, in one process: what comes
// forward (the memo dialog while it is open, else the main window, restored
// when minimised), and the local socket's exchange.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <future>

#include "app/RunningInstance.h"
#include "platform/LocalSocket.h"
#include "support/FormFixture.h"

namespace pimvesk {
namespace {

// Runs the action, then handles pending events so that any window activation it asked for has
// taken effect before Qt is asked which top-level window is active; without processEvents the
// answer could still be the window that was active before.
QWidget* ActiveAfter(const std::function<void()>& action) {
    action();
    QApplication::processEvents();
    return QApplication::activeWindow();
}

// Three cases run in order on one form: the main window is brought in front of another window, the
// memo dialog is chosen while it is shown, and a minimised main window is restored. The memo is
// closed with CancelButtonClick before the third case, so BringForward aims at the form again.
TEST(BringForward, TheMainWindowOrTheOpenMemoDialog) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    QWidget other;  // another program's window stands in front
    other.show();
    // Another window is made active first, so a later active window of the form shows that
    // BringForward moved it.
    QApplication::setActiveWindow(&other);

    EXPECT_EQ(ActiveAfter([&] { EXPECT_TRUE(BringForward(&form, fixture.memo.get(), {})); }),
              &form);

    fixture.memo->show();
    // The active window is reset before each case, so the memo check cannot pass on what the first
    // case left behind.
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(ActiveAfter([&] { BringForward(&form, fixture.memo.get(), {}); }),
              fixture.memo.get());
    fixture.memo->CancelButtonClick();

    form.showMinimized();
    // The minimise is processed before BringForward runs, so it sees the window already minimised.
    QApplication::processEvents();
    BringForward(&form, fixture.memo.get(), {});
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
}

TEST(BringForward, NothingOnceTheWindowIsClosed) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ASSERT_TRUE(fixture.Close());
    // Once Close has succeeded, BringForward reports false and the window stays hidden.
    EXPECT_FALSE(BringForward(&form, fixture.memo.get(), {}));
    EXPECT_FALSE(form.isVisible());  // not shown again on the way out
}

// The second start's question, asked from another thread while this one runs
// the event loop as the running program would.
struct Exchange {
    // Each Exchange owns its own temporary directory, so every test's socket path is separate.
    test::TempDir dir;
    QString Path() const { return QString::fromStdString(dir.File(".socket")); }

    // The client call runs on another thread because the server answers from this thread's event
    // loop. This thread polls the future every 5 ms and handles events in between; blocking on
    // get() at once would leave the server's events unhandled. patienceMs is passed through as the
    // client's wait.
    bool Ask(const ShowRequest& request, int patienceMs = 1000) {
        // Capturing by reference works because the loop below waits for the future before Ask
        // returns.
        auto answer = std::async(std::launch::async, [&] {
            return AskRunningInstanceToShow(Path(), request, patienceMs);
        });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QApplication::processEvents();
        }
        return answer.get();
    }
};

TEST(InstanceSocket, AnsweredWithTheActivationToken) {
    Exchange exchange;
    QList<QString> tokens;
    // The handler records each token in arrival order, and its true is what makes the ask succeed.
    InstanceServer server(exchange.Path(), [&](const ShowRequest& request) {
        tokens << request.activationToken;
        return true;
    });
    ASSERT_TRUE(server.Listening());
    EXPECT_TRUE(exchange.Ask({"launcher-token_42"}));
    EXPECT_TRUE(exchange.Ask({}));
    EXPECT_EQ(tokens, (QList<QString>{"launcher-token_42", ""}));
}

TEST(InstanceSocket, HersAloneAndGoneWithTheServer) {
    Exchange exchange;
    const std::string path = exchange.dir.File(".socket");
    {
        InstanceServer server(exchange.Path(), [](const ShowRequest&) { return true; });
        ASSERT_TRUE(server.Listening());
        // lstat examines the path itself rather than what a link there points to.
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // Only the permission bits are compared: 0600 is read and write for the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // The server's destructor, at the end of the block above, removed the socket file.
    EXPECT_FALSE(test::Exists(path));
}

TEST(InstanceSocket, NoAnswerFromNobodyOrFromAClosedWindow) {
    Exchange exchange;
    // A short patience of 200 ms keeps the failing asks quick.
    EXPECT_FALSE(exchange.Ask({}, 200));  // nothing listens
    InstanceServer server(exchange.Path(), [](const ShowRequest&) { return false; });
    // A handler that returns false also gives the asker false.
    EXPECT_FALSE(exchange.Ask({}, 200));
}

TEST(InstanceSocket, AStaleSocketIsReplacedAndGarbageDropped) {
    Exchange exchange;
    test::WriteBytes(exchange.dir.File(".socket"), "left by a killed instance");
    int shown = 0;
    // The pre-increment makes the handler count each call and always answer true.
    InstanceServer server(exchange.Path(), [&](const ShowRequest&) { return ++shown > 0; });
    ASSERT_TRUE(server.Listening());

    // Not our request: dropped without an answer.
    auto stranger = std::async(std::launch::async, [&] {
        // A raw line that is not in the request format; AskAt waits up to 2 s, and an empty reply
        // means no answer came.
        return AskAt(exchange.dir.File(".socket"), "hello there\n", std::chrono::seconds(2));
    });
    while (stranger.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QApplication::processEvents();
    }
    EXPECT_EQ(stranger.get(), "");
    EXPECT_EQ(shown, 0);
    // After the garbage the server still serves a real request, and the handler runs exactly once.
    EXPECT_TRUE(exchange.Ask({}));
    EXPECT_EQ(shown, 1);
}

TEST(InstanceSocket, APathTooLongForASocketIsNoServer) {
    Exchange exchange;
    // 200 more characters make the path longer than a Unix domain socket address can hold, so the
    // server cannot listen.
    const QString path = exchange.Path() + QString(200, 'x');
    InstanceServer server(path, [](const ShowRequest&) { return true; });
    EXPECT_FALSE(server.Listening());
}

}  // namespace
}  // namespace pimvesk
