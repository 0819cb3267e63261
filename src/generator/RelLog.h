#pragma once
// RelLog: the printed error log of a generation run. One "Arquivo:" heading per file, one
// "Registro:" heading per row of it, and under it each problem in red with its solution; the
// page header carries the entity's logo, name, address and CNPJ from DM, the page number and
// count, and the date and time of the run. The same report in the three editions.
#include "generator/log_erros.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <functional>

namespace generator {

// The layout: A4 portrait, bands and groups in millimetres.
platform::report::ReportDef defRelLog();

class TRelLog {
public:
    explicit TRelLog(platform::db::DataSet &log, std::function<void()> beforePrint = {})
        : BeforePrint(std::move(beforePrint)), m_log(log)
    {}

    // The report's before-print event (the engine's RelLogBeforePrint); printing itself, the
    // screen preview, is the windows' (generator_janela/visualiza_log.h).
    std::function<void()> BeforePrint;
    // Whose run the log is: the PDF is named after its entity and month.
    IdentificacaoLog identificacao;

    // The report as it stands: the log's rows in their current order (the grid's sort
    // order included), DM's logo and entity row when DM is there.
    platform::report::Report relatorio() const;

private:
    platform::db::DataSet &m_log;
};

} // namespace generator
