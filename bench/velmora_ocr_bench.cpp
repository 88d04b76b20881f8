// Measures the recogniser on screenshot-like images it renders itself: planted values
// (e-mail addresses, phone numbers, cards, IPv4 addresses, API keys and tokens,
// NAME_WITH_UNDERSCORES assignments, random secrets) among ordinary UI text, in
// light, dark and grey themes and dark code panels in light pages, 11 to 16 px, at
// 1x and 2x. Prints per theme and size: values read exactly, tokens kept whole,
// underscores kept, values whose callback box covers all their ink, and how the
// line confidence separates right lines from wrong ones; then the cost of a dense
// 1920x1080 screen.
//
// Then the same on screens in typefaces it was not tuned on, drawn by Qt, headless
// Chromium and xterm (typeface_bench.h), the tuning half and the held-back half apart,
// on the layouts people capture (tables, panes, windows, terminal splits and
// listings; layout_bench.h), each layout apart, and on real programs' windows (a
// spreadsheet, a text editor, vim and less in a terminal, and crops through them;
// program_bench.h), each program apart, and `.env` files printed by cat in xterm and a
// VTE terminal (env_bench.h). Last, with the timings, the engine's CPU per
// screen against plain Tesseract's command line, and with --stages where it goes
// (scan_costs.h).
//
//   velmora_ocr_bench [--quick] [--no-language-correction] [--speed-only | --costs-only] [--stages]
//                     [--verbose] [--scene "THEME SIZEpx SCALEx"] [--dump DIR]
//                     [--typefaces-only | --no-typefaces] [--layouts-only | --no-layouts]
//                     [--programs-only | --no-programs] [--program calc|editor|terminal|crops|env]
//                     [--redraw] [--layout NAME] [--half tuning|held-back] [--renderer qt|chromium|xterm]
//                     [--every-size]

#include "confined_cores.h"
#include "env_bench.h"
#include "layout_bench.h"
#include "ocr_bench_scene.h"
#include "program_bench.h"
#include "scan_costs.h"
#include "text_distance.h"
#include "typeface_bench.h"

#include "core/analysis/recognition/tesseract_engine.h"
#include "core/analysis/recognition/text_recognizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <omp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

using namespace velmora;
using namespace bench;

namespace {

QRectF pixelBox(const NormRect &box, const QSize &size)
{
    return QRectF(box.x * size.width(), (1.0 - box.maxY()) * size.height(), box.width * size.width(),
                  box.height * size.height());
}

struct Tally
{
    int hits = 0;
    int total = 0;
    void add(bool hit) { hits += hit; ++total; }
    void add(const Tally &other) { hits += other.hits; total += other.total; }
    QString percent() const
    {
        return total == 0 ? QStringLiteral("    -") : QStringLiteral("%1").arg(100.0 * hits / total, 5, 'f', 1);
    }
};

struct Scores
{
    Tally exact;      // e-mail, phone, card, IPv4 read exactly
    Tally whole;      // tokens in one run, prefix exact, length within one
    Tally underscore; // NAME_WITH_UNDERSCORES kept
    Tally covered;    // recognised values with all ink inside the callback box
    Tally rightHigh;  // lines read exactly scoring >= 0.8
    Tally wrongLow;   // lines with two or more wrong characters scoring < 0.8
    void add(const Scores &o)
    {
        exact.add(o.exact); whole.add(o.whole); underscore.add(o.underscore);
        covered.add(o.covered); rightHigh.add(o.rightHigh); wrongLow.add(o.wrongLow);
    }
};

// A token is kept whole when it is read as one unbroken run, its prefix exact, its
// length within one. A random secret has no prefix: its closest reading must be one
// run of the right length, recognisably the secret.
bool keptWhole(const QString &text, const PlantedValue &value)
{
    const auto runEnd = [&text](qsizetype from) {
        while (from < text.size() && !text[from].isSpace())
            ++from;
        return from;
    };
    if (value.prefix.isEmpty()) {
        const Match match = closestPart(text, value.text);
        if (match.distance > std::max<qsizetype>(2, value.text.size() / 4))
            return false;
        return std::abs((runEnd(match.start) - match.start) - value.text.size()) <= 1;
    }
    for (qsizetype at = text.indexOf(value.prefix); at >= 0; at = text.indexOf(value.prefix, at + 1)) {
        if (std::abs((runEnd(at) - at) - value.text.size()) <= 1)
            return true;
    }
    return false;
}

Scores score(const Scene &scene, const QList<TextObservation> &observations, bool verbose)
{
    Scores scores;
    const QSize size = scene.image.size();
    QList<int> lineOf(observations.size(), -1);
    for (qsizetype o = 0; o < observations.size(); ++o) {
        const QRectF box = pixelBox(observations[o].normalizedBounds(), size);
        double bestOverlap = 0;
        for (qsizetype l = 0; l < scene.lines.size(); ++l) {
            const QRectF overlap = box.intersected(QRectF(scene.lines[l].box));
            const double area = overlap.width() * overlap.height();
            if (area > bestOverlap) {
                bestOverlap = area;
                lineOf[o] = int(l);
            }
        }
    }
    for (qsizetype l = 0; l < scene.lines.size(); ++l) {
        const SceneLine &line = scene.lines[l];
        QList<qsizetype> mine;
        for (qsizetype o = 0; o < observations.size(); ++o) {
            if (lineOf[o] == l)
                mine.append(o);
        }
        QString read;
        for (const qsizetype o : mine)
            read += (read.isEmpty() ? QString() : QStringLiteral(" ")) + observations[o].text();
        for (const qsizetype o : mine) {
            const TextObservation &observation = observations[o];
            const int wrong = mine.size() == 1 ? editDistance(observation.text(), line.text)
                                               : closestPart(line.text, observation.text()).distance;
            if (wrong == 0)
                scores.rightHigh.add(observation.confidence() >= 0.8);
            else if (wrong >= 2)
                scores.wrongLow.add(observation.confidence() < 0.8);
            if (verbose && wrong > 0)
                std::printf("    [%.2f] %d wrong: \"%s\"\n                  want \"%s\"\n", observation.confidence(), wrong,
                            qPrintable(observation.text()), qPrintable(line.text));
        }
        if (mine.isEmpty() && verbose)
            std::printf("    missing line \"%s\"\n", qPrintable(line.text));
        for (const int v : line.values) {
            const PlantedValue &value = scene.values[v];
            switch (value.kind) {
            case ValueKind::email:
            case ValueKind::phone:
            case ValueKind::card:
            case ValueKind::ipv4:
                scores.exact.add(read.contains(value.text));
                break;
            case ValueKind::token:
                scores.whole.add(keptWhole(read, value));
                break;
            case ValueKind::assignmentName:
                scores.underscore.add(read.contains(value.text));
                break;
            }
            const bool kept = value.kind == ValueKind::token ? keptWhole(read, value) : read.contains(value.text);
            if (verbose && !kept)
                std::printf("    value not kept: \"%s\" in \"%s\"\n", qPrintable(value.text), qPrintable(read));
            // Coverage, for every value that was recognised at least approximately.
            for (const qsizetype o : mine) {
                const TextObservation &observation = observations[o];
                const Match match = closestPart(observation.text(), value.text);
                if (match.distance > std::max<qsizetype>(2, value.text.size() / 4))
                    continue;
                const QRectF box = pixelBox(observation.boundsFor(match.start, match.end).bounds, size);
                int outside = 0;
                for (const QPoint &p : value.ink) {
                    if (!box.contains(QPointF(p.x() + 0.5, p.y() + 0.5)))
                        ++outside;
                }
                scores.covered.add(outside == 0);
                if (outside > 0 && verbose) {
                    QRect inkBounds;
                    for (const QPoint &p : value.ink)
                        inkBounds |= QRect(p, QSize(1, 1));
                    std::printf("    %d ink pixels of \"%s\" outside its box (%.1f,%.1f %.1fx%.1f), ink (%d,%d %dx%d), read \"%s\"\n",
                                outside, qPrintable(value.text), box.x(), box.y(), box.width(), box.height(), inkBounds.x(),
                                inkBounds.y(), inkBounds.width(), inkBounds.height(),
                                qPrintable(observation.text().mid(match.start, match.end - match.start)));
                }
                break;
            }
        }
    }
    for (qsizetype o = 0; o < observations.size(); ++o) {
        if (lineOf[o] < 0)
            scores.wrongLow.add(observations[o].confidence() < 0.8); // text where there is none
    }
    return scores;
}

void printRow(const QString &label, const Scores &s)
{
    std::printf("%-16s %6s %6s %6s %6s %6s %6s   (%d/%d values, %d right lines, %d wrong lines)\n", qPrintable(label),
                qPrintable(s.exact.percent()), qPrintable(s.whole.percent()), qPrintable(s.underscore.percent()),
                qPrintable(s.covered.percent()), qPrintable(s.rightHigh.percent()), qPrintable(s.wrongLow.percent()),
                s.covered.total, s.exact.total + s.whole.total + s.underscore.total, s.rightHigh.total, s.wrongLow.total);
}

// A dense 1920x1080 screen: a code editor filling the display, with its tabs, file
// tree, code and status bar. Counts the characters drawn.
QImage denseScreen(int *characters = nullptr)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(0x1e1e1e));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 300, 1080), QColor(0x252526));
    painter.fillRect(QRect(300, 0, 1620, 34), QColor(0x2d2d2d));
    painter.fillRect(QRect(0, 1058, 1920, 22), QColor(0x007acc));
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(13);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(13);
    QRandomGenerator random(7);
    int count = 0;
    const auto draw = [&](const QPointF &at, const QString &text) {
        painter.drawText(at, text);
        count += int(text.size() - text.count(QLatin1Char(' ')));
    };
    const QStringList words{QStringLiteral("const"), QStringLiteral("auto"), QStringLiteral("result"),
                            QStringLiteral("return"), QStringLiteral("config.value"), QStringLiteral("if"),
                            QStringLiteral("(index < count)"), QStringLiteral("token"), QStringLiteral("= fetch();"),
                            QStringLiteral("std::move(data)"), QStringLiteral("user@example.com"),
                            QStringLiteral("AKIAIOSFODNN7EXAMPLE"), QStringLiteral("//"), QStringLiteral("options")};
    painter.setFont(sans);
    painter.setPen(QColor(0xcccccc));
    for (int tab = 0; tab < 6; ++tab)
        draw(QPointF(316 + tab * 170, 22), QStringLiteral("module_%1.cpp").arg(random.bounded(100)));
    for (int y = 20; y < 1050; y += 22)
        draw(QPointF(16 + random.bounded(4) * 12, y), QStringLiteral("source_file_%1.cpp").arg(random.bounded(1000)));
    painter.setPen(Qt::white);
    draw(QPointF(16, 1074), QStringLiteral("main  Ln 42, Col 17  Spaces: 4  UTF-8  LF  C++  Linux"));
    painter.setFont(mono);
    painter.setPen(QColor(0xd4d4d4));
    for (int y = 54; y < 1050; y += 18) {
        if (random.bounded(12) == 0)
            continue; // a blank line
        QString line = QString(random.bounded(4) * 4, QLatin1Char(' '));
        const int length = 12 + random.bounded(100);
        while (line.size() < length)
            line += words[random.bounded(int(words.size()))] + QLatin1Char(' ');
        draw(QPointF(316, y), line);
    }
    if (characters)
        *characters = count;
    return image;
}

// One timed recognition of the dense screen, in a process confined to `cores` cores.
int speedChild(const OCRTextRecognizer &recognizer)
{
    const QImage screen = denseScreen();
    recognizer.recognizeTextSync(screen); // starts the engines
    const double cpu = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    const qsizetype lines = recognizer.recognizeTextSync(screen).size();
    std::printf("wall %.2f s, CPU %.2f s, %lld lines\n", wall.elapsed() / 1000.0, processCpuSeconds() - cpu, qlonglong(lines));
    return 0;
}

void measureSpeed(const OCRTextRecognizer &recognizer, const QString &dumpDir)
{
    if (!dumpDir.isEmpty())
        denseScreen().save(QDir(dumpDir).filePath(QStringLiteral("dense_screen.png")));
    const int cores = QThread::idealThreadCount();
    int characters = 0;
    denseScreen(&characters);
    std::printf("\nDense 1920x1080 screen, %d characters (%d cores on this machine):\n", characters, cores);
    for (int used = 1; used <= cores; used = used * 2 > cores && used < cores ? cores : used * 2) {
        QProcess child;
        QStringList arguments{QStringLiteral("--speed-child"), QString::number(used)};
        if (!recognizer.usesLanguageCorrection())
            arguments.append(QStringLiteral("--no-language-correction"));
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(-1);
        std::printf("  %d core(s): %s", used, child.readAllStandardOutput().constData());
    }

    // What OpenMP inside one Tesseract recognition does: one block of text, one engine.
    QImage block = denseScreen().copy(300, 0, 1000, 400).convertToFormat(QImage::Format_Grayscale8);
    block.invertPixels();
    const auto engine = TesseractEngine::create(recognizer.usesLanguageCorrection());
    const QList<QPair<const char *, std::function<void()>>> settings{
        {"OpenMP as started", [] {}},
        {"omp_set_num_threads(1)", [] { omp_set_num_threads(1); }},
        {"no active parallel levels", [] { confineOpenMpToCallingThread(); }},
    };
    for (const auto &[name, apply] : settings) {
        // A fresh thread starts with OpenMP's initial settings.
        std::thread([&, name = name, apply = apply] {
            apply();
            engine->recognize(block, TesseractLayout::block);
            const double cpu = processCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            engine->recognize(block, TesseractLayout::block);
            std::printf("  one 1000x400 block, %s: wall %.2f s, CPU %.2f s\n", name, wall.elapsed() / 1000.0,
                        processCpuSeconds() - cpu);
        }).join();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A timing child runs on the first N cores only; every thread it starts inherits that.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--speed-child") == 0)
            confineToCores(std::atoi(argv[i + 1]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool quick = arguments.contains(QStringLiteral("--quick"));
    const bool verbose = arguments.contains(QStringLiteral("--verbose"));
    const qsizetype dumpAt = arguments.indexOf(QStringLiteral("--dump"));
    const QString dumpDir = dumpAt > 0 ? arguments.value(dumpAt + 1) : QString();
    const qsizetype onlyAt = arguments.indexOf(QStringLiteral("--scene"));
    const QString onlyScene = onlyAt > 0 ? arguments.value(onlyAt + 1) : QString();
    const OCRTextRecognizer recognizer(!arguments.contains(QStringLiteral("--no-language-correction")));
    if (arguments.contains(QStringLiteral("--speed-child")))
        return speedChild(recognizer);

    const qsizetype layoutAt = arguments.indexOf(QStringLiteral("--layout"));
    const bool layoutsOnly = arguments.contains(QStringLiteral("--layouts-only")) || layoutAt > 0;
    const qsizetype programAt = arguments.indexOf(QStringLiteral("--program"));
    const bool programsOnly = arguments.contains(QStringLiteral("--programs-only")) || programAt > 0;
    const bool typefacesOnly = arguments.contains(QStringLiteral("--typefaces-only")) || layoutsOnly || programsOnly;
    const bool costsOnly = arguments.contains(QStringLiteral("--costs-only"));
    const bool timingsOnly = arguments.contains(QStringLiteral("--speed-only")) || costsOnly;
    if (!timingsOnly && !typefacesOnly) {
        std::printf("language correction: %s\n", recognizer.usesLanguageCorrection() ? "on" : "off");
        std::printf("%-16s %6s %6s %6s %6s %6s %6s\n", "theme size", "exact", "whole", "under", "cover", "right", "wrong");
        Scores atTwelveAndAbove, all;
        const QList<Theme> themes{Theme::light, Theme::dark, Theme::grey, Theme::codePanel};
        QMap<Theme, Scores> perTheme;
        quint32 seed = 1;
        for (const int scale : {1, 2}) {
            for (const Theme theme : themes) {
                for (int size = 11; size <= 16; size += quick ? 5 : 1) {
                    const Scene scene = SceneBuilder(theme, size, scale, seed++).build();
                    const QString label = QStringLiteral("%1 %2px %3x").arg(themeName(theme)).arg(size).arg(scale);
                    if (!onlyScene.isEmpty() && label != onlyScene)
                        continue;
                    if (!dumpDir.isEmpty())
                        scene.image.save(QDir(dumpDir).filePath(QString(label).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png")));
                    if (verbose)
                        std::printf("%s\n", qPrintable(label));
                    const Scores scores = score(scene, recognizer.recognizeTextSync(scene.image), verbose);
                    printRow(label, scores);
                    all.add(scores);
                    if (size >= 12) {
                        atTwelveAndAbove.add(scores);
                        perTheme[theme].add(scores);
                    }
                }
            }
        }
        std::printf("\n");
        for (const Theme theme : themes)
            printRow(themeName(theme) + QStringLiteral(" >=12px"), perTheme[theme]);
        printRow(QStringLiteral("all >=12px"), atTwelveAndAbove);
        printRow(QStringLiteral("all sizes"), all);
        std::printf("targets: exact >=95, whole >=95, under >=95, cover 100, right >=90, wrong >=80\n");
    }
    if (!timingsOnly && !arguments.contains(QStringLiteral("--no-typefaces"))) {
        TypefaceBenchOptions options;
        const QString half = arguments.value(arguments.indexOf(QStringLiteral("--half")) + 1);
        options.tuning = !arguments.contains(QStringLiteral("--half")) || half == QStringLiteral("tuning");
        options.heldBack = !arguments.contains(QStringLiteral("--half")) || half == QStringLiteral("held-back");
        if (const qsizetype at = arguments.indexOf(QStringLiteral("--renderer")); at > 0)
            options.renderers = QStringList{arguments.value(at + 1)};
        options.quick = quick;
        options.verbose = verbose;
        options.dumpDir = dumpDir;
        options.layout = layoutAt > 0 ? arguments.value(layoutAt + 1) : QString();
        options.program = programAt > 0 ? arguments.value(programAt + 1) : QString();
        options.redraw = arguments.contains(QStringLiteral("--redraw"));
        options.everySize = arguments.contains(QStringLiteral("--every-size"));
        if (!layoutsOnly && !programsOnly)
            runTypefaceBench(recognizer, options);
        if (!arguments.contains(QStringLiteral("--no-layouts")) && !programsOnly)
            runLayoutBench(recognizer, options);
        if (!arguments.contains(QStringLiteral("--no-programs")) && !layoutsOnly) {
            runProgramBench(recognizer, options);
            runEnvBench(recognizer, options);
        }
    }
    if (!typefacesOnly && !costsOnly)
        measureSpeed(recognizer, dumpDir);
    if (!typefacesOnly) {
        const QTemporaryDir folder;
        const QList<CostScreen> screens = writeCostScreens(QDir(folder.path()), quick);
        runCpuAgainstTesseract(screens, verbose);
        if (arguments.contains(QStringLiteral("--stages")))
            runStageCosts(screens, verbose);
    }
    return 0;
}
