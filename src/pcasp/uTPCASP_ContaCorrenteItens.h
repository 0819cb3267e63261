#pragma once
// The items and runs of columns that the BA, MT, PA, PB, PE, PI and PR tables are written
// with, each in its select form and in its names form.
#include "pcasp/uTPCASP_ContaCorrente.h"

namespace pcasp::itens {

// The surplus indicator of the line, else of its account.
inline constexpr ListText kIsf{u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
inline constexpr auto kSurplus = ColumnListJoinText<u" AS ", kIsf, u"ISF">;

// The expense nature, a point and its sub-breakdown ("00" when it has none).
inline constexpr ListText kBareNature{u"CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00')"};
inline constexpr auto kNature = ColumnListJoinText<u" AS ", kBareNature, u"CDCATEC">;
inline constexpr ListText kNatureNames{u"CDCATEC,SUBDESDOBRO"};

// The usage of the source, 0 when it has none.
inline constexpr ListText kUsage{u"COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO"};

// The source group as a whole number.
inline constexpr ListText kIntegerGroupExpression{u"CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)"};
inline constexpr auto kIntegerGroup = ColumnListJoinText<u" AS ", kIntegerGroupExpression, u"FONGRUPO">;

// The source of funds, whole and without its detail.
inline constexpr ListText kSourceRun{u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO"};
inline constexpr ListText kSourceRunNames{u"FONINDUSO,FONGRUPO,FONCODIGO,FONRO"};
inline constexpr ListText kShortSourceRun{u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO"};
inline constexpr ListText kShortSourceRunNames{u"FONINDUSO,FONGRUPO,FONCODIGO"};

// The source group and its earmarking.
inline constexpr ListText kEarmarkRun{u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"};
inline constexpr ListText kEarmarkRunNames{u"FONGRUPO,VINGRUPO,VINCODIGO"};

// Function, subfunction, programme and project or activity.
inline constexpr ListText kProgrammeRun{
    u"CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV"};
inline constexpr ListText kProgrammeRunNames{u"CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV"};

// The creditor's kind and identification.
inline constexpr ListText kCreditorPair{u"CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"};
inline constexpr ListText kCreditorPairNames{u"FORN_TIPO,FORN_IDENT"};

} // namespace pcasp::itens
