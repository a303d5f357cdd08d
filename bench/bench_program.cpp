// bench-program NAME FOLDER [RUNS]: times the whole program on the offscreen platform, from the
// start of its process to its login window on screen, and from the click on "登录" to the home
// page filled and painted (less the home page's prescribed 800 ms wait), and reports the peak
// memory of the process. Each run starts the program anew in a child process, which runs the
// program's own start-up and lets a driver type the password and click when the window is up.
#include "shell/login.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr double HomePageWaitMs = 800;

// The processor time of this process so far, all its threads.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t); // one clock for parent and child
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// In the child: watches the program's windows as they appear and plays the user.
class Driver : public QObject {
public:
    explicit Driver(QString password) : password_(std::move(password)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && loginShown_ == 0 && o->objectName() == QLatin1String("TF_login")) {
            loginShown_ = nowMs();
            loginCpu_ = cpuMs();
            auto* login = static_cast<shell::TF_login*>(o);
            QTimer::singleShot(0, login, [this, login] {
                login->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(password_);
                clicked_ = nowMs();
                clickedCpu_ = cpuMs();
                login->tryLogin();
            });
        } else if (!watching_ && o->objectName() == QLatin1String("TF_zhuye")) {
            if (auto* timer = o->findChild<QTimer*>(QStringLiteral("Timer1"))) {
                watching_ = true;
                // connected after the page's own handler, so this runs once the page is filled
                connect(timer, &QTimer::timeout, this, [this, o] {
                    static_cast<QWidget*>(o)->window()->repaint();
                    report(nowMs());
                });
            }
        }
        return false;
    }

private:
    void report(double filled) {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("%.3f %.3f %.3f %ld %.3f %.3f\n", loginShown_, clicked_, filled, u.ru_maxrss, loginCpu_,
                    cpuMs() - clickedCpu_);
        std::fflush(stdout);
        ::_exit(0); // the measurement is taken; closing the window would only ask about a backup
    }

    QString password_;
    double loginShown_ = 0;
    double clicked_ = 0;
    double loginCpu_ = 0;
    double clickedCpu_ = 0;
    bool watching_ = false;
};

int child(int argc, char** argv) {
    QApplication app(argc, argv);
    Driver driver(qEnvironmentVariable("LILI_BENCH_PASSWORD"));
    return shell::runProgram(app);
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int parent(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench-program NAME FOLDER [RUNS]\n");
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath();
    const int runs = args.size() > 3 ? args[3].toInt() : 7;
    // start on the home page ("我的主页")
    QFile ini(QDir(folder).filePath(QStringLiteral("sys_set.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bench-program: cannot write %s\n", qPrintable(ini.fileName()));
        return 1;
    }
    ini.write("[Main_set]\r\nz_3=1\r\n");
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LILI_BENCH_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("LILI_BENCH_PASSWORD"), QStringLiteral("123456"));
    QVector<double> toLogin, toHome, own, memory, cpuToLogin, cpuToHome, cpuOwn;
    for (int i = -1; i < runs; ++i) { // one warm-up run fills the file cache
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double started = nowMs();
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dir"), folder});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "bench-program: the program did not reach its home page\n");
            return 1;
        }
        const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        if (f.size() != 6)
            return 1;
        if (i < 0)
            continue;
        toLogin << f[0].toDouble() - started;
        toHome << f[2].toDouble() - f[1].toDouble() - HomePageWaitMs;
        own << toLogin.last() + toHome.last();
        memory << f[3].toDouble() / 1024;
        cpuToLogin << f[4].toDouble();
        cpuToHome << f[5].toDouble();
        cpuOwn << cpuToLogin.last() + cpuToHome.last();
    }
    std::printf("\n%s, whole program on the offscreen platform, %d runs each\n\n", qPrintable(args[1]), runs);
    // "CPU" is the program's own processor time over the same stretch (its worker thread included),
    // which a busy machine does not inflate as it does the elapsed time.
    std::printf("| whole program | median | min | max | CPU median |\n|---|---:|---:|---:|---:|\n");
    auto row = [](const char* name, const char* unit, const QVector<double>& v, const QVector<double>& cpu) {
        std::printf("| %s | %.0f %s | %.0f %s | %.0f %s | ", name, median(v), unit,
                    *std::min_element(v.begin(), v.end()), unit, *std::max_element(v.begin(), v.end()), unit);
        if (cpu.isEmpty())
            std::printf("|\n");
        else
            std::printf("%.0f %s |\n", median(cpu), unit);
    };
    row("start → login window", "ms", toLogin, cpuToLogin);
    row("登录 → home page filled, less 800 ms", "ms", toHome, cpuToHome);
    row("own work from start to home page", "ms", own, cpuOwn);
    row("peak resident memory", "MiB", memory, {});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return qEnvironmentVariableIsSet("LILI_BENCH_CHILD") ? child(argc, argv) : parent(argc, argv);
}
