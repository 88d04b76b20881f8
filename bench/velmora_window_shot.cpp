// Renders the main window as a user sees it after a scan, for the README and for a
// look by eye: `velmora_window_shot OUTDIR [IMAGE]`. Without IMAGE it draws a
// screenshot-like page of its own. Run under xvfb-run. It saves the window at its
// default size and at its minimum size, each in a light and a dark palette
// (main-window-light.png, main-window-minimum-dark.png, ...), and first the empty
// window with its getting-started checklist (main-window-empty-light.png) and the
// window with a completion banner (main-window-banner-light.png); under QT_SCALE_FACTOR=2
// the names end in "@2x" and the window keeps to the screen.

#include "app/commands/command_bus.h"
#include "app/kit/symbol_icon.h"
#include "app/review/review_controller.h"
#include "app/shell/system_platform.h"
#include "app/window/content_view.h"
#include "app/window/main_window.h"
#include "app/window/window_session.h"
#include "core/settings/stored_settings.h"
#include "shot_palettes.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QImage demoScreenshot()
{
    QImage image(1280, 760, QImage::Format_RGB32);
    image.fill(QColor(0xf6, 0xf7, 0xf9));
    QPainter painter(&image);
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(15);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(14);
    painter.fillRect(QRect(0, 0, 1280, 48), QColor(0x24, 0x29, 0x2f));
    painter.setPen(Qt::white);
    painter.setFont(sans);
    painter.drawText(24, 30, QStringLiteral("Support ticket #4821 - Deployment failing"));
    painter.setPen(QColor(0x1f, 0x23, 0x28));
    painter.drawText(24, 96, QStringLiteral("Reporter: Jordan Ellis <jordan.ellis@example.com>"));
    painter.drawText(24, 126, QStringLiteral("Callback: +1 415 555 0132"));
    painter.drawText(24, 170, QStringLiteral("The build log shows the credentials it used:"));
    painter.fillRect(QRect(24, 186, 900, 150), QColor(0x1e, 0x1e, 0x1e));
    painter.setFont(mono);
    painter.setPen(QColor(0xd4, 0xd4, 0xd4));
    painter.drawText(40, 216, QStringLiteral("$ export AWS_ACCESS_KEY_ID=AKIAIOSFODNN7EXAMPLE"));
    painter.drawText(40, 244, QStringLiteral("$ export GITHUB_TOKEN=ghp_8fKq2LmZ0pXr7TnB4cVw9YhJs3Ed6Ga1Ui5O"));
    painter.drawText(40, 272, QStringLiteral("$ curl -s https://api.example.com/v1/jobs?token=9f8e7d6c5b4a3210"));
    painter.drawText(40, 300, QStringLiteral("error: deploy to 10.20.30.40 refused"));
    painter.setFont(sans);
    painter.setPen(QColor(0x1f, 0x23, 0x28));
    painter.drawText(24, 380, QStringLiteral("Customer account: ACCT-00482913"));
    painter.drawText(24, 410, QStringLiteral("Please advise before Friday."));
    return image;
}

} // namespace

/// Saves the window as it is drawn now; false when the file could not be written.
bool saveWindow(velmora::MainWindow &window, const QString &path)
{
    QTest::qWait(600); // let the canvas finish its zoom animation and relayout
    const bool saved = window.grab().save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "FAILED", qPrintable(path), window.width(), window.height());
    return saved;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_window_shot OUTDIR [IMAGE]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    qputenv("VELMORA_UI_TEST_MODE", "1");
    qputenv("VELMORA_UI_INSTALL_LOCATION_OVERRIDE", "/usr/bin/velmora");
    shot_palettes::useShotStyle();
    velmora::SymbolIcon::setUpTheme();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/symbols/velmora.svg")));
    QTemporaryDir dir;
    QString imagePath = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("Ticket 4821.png"));
    if (argc <= 2)
        demoScreenshot().save(imagePath);

    velmora::StoredSettings settings(std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                                                 QSettings::IniFormat));
    settings.setValue(velmora::Setting::didCompleteOnboarding, true);
    QApplication::setPalette(shot_palettes::lightPalette());
    velmora::SystemPlatform platform;
    velmora::CommandBus commands;
    velmora::WindowSession session(settings, commands, platform.services(velmora::NotificationCenter::none()));
    auto *content = new velmora::ContentView(session);
    velmora::MainWindow window({settings, commands, {}, [] { return true; }, [] {}, {}}, content);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window did not appear\n");
        return 1;
    }
    const QSize defaultSize = window.size();
    const QString suffix = window.devicePixelRatioF() > 1.5 ? QStringLiteral("@2x") : QString();
    bool ok = saveWindow(window, QStringLiteral("%1/main-window-empty-light%2.png").arg(outDir, suffix));

    session.review().openDroppedImages({{QUrl::fromLocalFile(imagePath)}, {}});
    // The file is read off the GUI thread first, then scanned: wait for the scan's end.
    const auto scanned = [&] {
        const velmora::ReviewDocument *item = session.review().state().batch.current();
        return item && item->scanEnded() && !session.review().state().isChecking();
    };
    if (!QTest::qWaitFor(scanned, 120000)) {
        std::fprintf(stderr, "the scan did not finish\n");
        return 1;
    }
    const auto &entries = session.review().state().redactionPlan().entries();
    if (!entries.isEmpty())
        session.review().selectDetection(entries.front().detection.id);
    std::printf("%lld findings\n", static_cast<long long>(entries.size()));

    for (const auto &[name, palette] : {std::pair{QStringLiteral("light"), shot_palettes::lightPalette()},
                                        std::pair{QStringLiteral("dark"), shot_palettes::darkPalette()}}) {
        QApplication::setPalette(palette);
        window.resize(defaultSize);
        ok &= saveWindow(window, QStringLiteral("%1/main-window-%2%3.png").arg(outDir, name, suffix));
        window.resize(window.minimumSize());
        ok &= saveWindow(window, QStringLiteral("%1/main-window-minimum-%2%3.png").arg(outDir, name, suffix));
    }
    QApplication::setPalette(shot_palettes::lightPalette());
    window.resize(defaultSize);
    session.review().intake().showCompletionBanner(QStringLiteral("Exported cleaned image"),
                                                        velmora::CompletionBannerAction::revealLastExport, std::nullopt);
    ok &= saveWindow(window, QStringLiteral("%1/main-window-banner-light%2.png").arg(outDir, suffix));
    return ok ? 0 : 1;
}
