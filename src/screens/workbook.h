#pragma once
// A small workbook interface of our own: what the Anexo XV fill needs of a spreadsheet engine.
// The engine in use is LibreOffice run without a window (workbook_uno.cpp, a module loaded
// on demand, so that the program starts without the office suite); tests put a fake in its
// place. Rows and columns count from 1, as the sheet shows them; sheets from 0.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace screens {

// A workbook that cannot be read, changed or written.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The engine itself cannot run (office suite missing, not starting, not answering); the text
// is meant for the user, in Portuguese.
class EngineUnavailable : public WorkbookError {
public:
    using WorkbookError::WorkbookError;
};

class Workbook {
public:
    virtual ~Workbook() = default;

    // Whether the file opened is an Excel 97-2003 workbook (not a text, a newer or another
    // spreadsheet format that the engine also reads).
    virtual bool isExcel97() const = 0;

    virtual int sheetCount() const = 0;
    virtual QString sheetName(int sheet) const = 0;
    // The sheet shown when the file is opened.
    virtual void activateSheet(int sheet) = 0;

    // A number cell's value or a formula's numeric result; none for an empty cell, a text,
    // an error or a formula whose result is not a number.
    virtual std::optional<double> number(int sheet, int row, int column) const = 0;
    virtual bool hasFormula(int sheet, int row, int column) const = 0;
    // The cell's number format text ("#,##0.00").
    virtual QString formatCode(int sheet, int row, int column) const = 0;
    // Writes a number; the cell keeps its format.
    virtual void setNumber(int sheet, int row, int column, double value) = 0;
    // Calculates every formula again.
    virtual void recalculate() = 0;

    // Writes the workbook as Excel 97-2003 to a path, replacing any file there.
    virtual void saveAsExcel97(const QString &path) = 0;
};

class WorkbookEngine {
public:
    virtual ~WorkbookEngine() = default;
    // Opens a spreadsheet file read-only: changes are written only by saveAsExcel97. Raises
    // WorkbookError for a file the engine cannot read, EngineUnavailable when it cannot run.
    virtual std::unique_ptr<Workbook> open(const QString &path) = 0;
};

// How the LibreOffice engine runs.
struct OfficeOptions {
    // The office program (soffice.bin); empty for the one the build found.
    QString program;
    // Bounded wait for the office to come up, in seconds.
    int startSeconds = 120;
    // Bounded wait for each answer of the office once it is up (open, write, calculate,
    // save), in seconds: an office that does not answer in time is ended and the call fails.
    int callSeconds = 60;
};

// The LibreOffice engine: starts the office on its first open and ends it when destroyed.
// Raises EngineUnavailable when its module or the office suite is missing, or the module is
// refused (loadOfficeModule). The module is loaded only from the program's own folder.
std::unique_ptr<WorkbookEngine> createOfficeEngine(const OfficeOptions &options = {});

// The engine each fill creates (the LibreOffice one unless replaced; tests install theirs).
using EngineFactory = std::function<std::unique_ptr<WorkbookEngine>()>;
void setEngineFactory(EngineFactory factory);
std::unique_ptr<WorkbookEngine> createEngine();

// Where the engine's module is looked for: beside the program, and nowhere else; empty without
// an application object.
QString officeModulePath();

} // namespace screens

// The module's entry point "vazerav_cria_motor_uno", resolved by name when it is loaded; it
// raises as createOfficeEngine does.
using VazeravCriaMotorUno = screens::WorkbookEngine *(*)(const screens::OfficeOptions *options);

namespace screens {

// The entry point of the module at `path`. The program folder may be shared with a group that
// writes in it, so the file itself decides: opened without following a link, it is loaded only
// when it is a regular file of root's or of the user's that no one else may change, as the file
// layer answers it (others may not write it; a group that may counts by its members, so the
// user's own group with no other member changes nothing; nor may a user or group its access list
// names), and what is loaded is that very file, through its descriptor: a name swapped after the
// look is not what runs. Raises EngineUnavailable: the office suite missing where there is no
// file, else the refusal with its reason and what to do, in Portuguese (the user's own file with
// the user's chmod, any other with an administrator's).
VazeravCriaMotorUno loadOfficeModule(const QString &path);

} // namespace screens
