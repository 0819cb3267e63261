// Every layout table of the fixed-width edition, one table-driven test: the widths add up to
// the record length the layout states, and a row whose sources are all empty and a row whose
// sources are all longer than their fields both give lines of exactly that length, on one
// line. The empty row is a row of the writer's own selection with every column NULL, so a
// layout that reads a column its selection lacks fails here too.
#include "writers_earliest/edicao_fixa.h"
#include "writers_earliest/leiaute.h"

#include "motor_fixo_teste.h"
#include "support/qt_print.h"

using namespace Qt::StringLiterals;
using namespace generator::escritores;
using writers_earliest::EscritorFixo;

namespace {

class LeiautesTest : public testfixo::MotorFixoTest {
protected:
    LeiautesTest() : MotorFixoTest(testfixo::sqlBase1999()) {}

    // The writer's selection for January 1999, every entity, with one row whose columns are
    // all NULL as its current row.
    void linhaVazia(const Escritor &e)
    {
        const Consulta c = e.consulta(eng->periodo());
        eng->CDS.params() = c.params;
        eng->SQL(c.sql, false);
        eng->CDS.params().clear();
        if (eng->CDS.isEmpty())
            eng->CDS.append();
        else
            eng->CDS.edit();
        for (int i = 0; i < eng->CDS.fieldCount(); ++i) {
            platform::db::Field &f = eng->CDS.field(i);
            f.setRequired(false);
            f.setReadOnly(false);
            f.clear();
        }
        eng->CDS.post();
        // the twin's checks and edit of the row run as in a run
        for (const Verificacao &v : e.verificacoes)
            if (v.falha(*eng))
                eng->Log(v.problema(*eng), v.remedio(*eng), eng->CDS.recNo());
        if (e.edita)
            e.edita(*eng);
    }

    // The record of the current row; `longo` puts in place of each source a value longer than
    // its field (a raw piece and an NDIR field keep their source: they have no width to fill).
    QString registro(const Escritor &e, bool longo)
    {
        QString linha;
        for (const Campo &c : e.campos) {
            QString valor = c.fonte(*eng);
            if (longo && !c.letra.isEmpty() && c.letra != u"NDIR"_s) {
                if (c.letra == u"D"_s)
                    valor = u"31/12/1999"_s;
                else if (c.letra == u"V"_s)
                    valor = u"-123456789012345678,99"_s;
                else
                    valor = u"Ç\r\n"_s + QString(c.largura + 40, u'9');
            }
            linha += eng->edicao().formataCampo(*eng, c.chave, c.letra, valor, c.largura, 1);
        }
        return linha;
    }
};

} // namespace

TEST_F(LeiautesTest, EveryLayoutHasTheLengthItStatesWithEmptyAndOverLongSources)
{
    tela.tipos({u"CONTAS"_s});
    eng->definePeriodo({19, 1, 1999});
    eng->cdsPPA.open(); // the plan's years, as the run opens them
    const std::vector<EscritorFixo> escritores = writers_earliest::escritoresFixos();
    ASSERT_FALSE(escritores.empty());
    for (const EscritorFixo &f : escritores) {
        SCOPED_TRACE(f.leiaute.tipo.toStdString());
        const Escritor &e = f.escritor;
        EXPECT_EQ(e.tipo, f.leiaute.tipo);
        ASSERT_NO_FATAL_FAILURE(linhaVazia(e));

        // the widths: a raw piece counts its own length (the exercise as stored: four)
        int soma = 0;
        for (const Campo &c : e.campos)
            soma += c.letra.isEmpty() ? int(c.fonte(*eng).size()) : c.largura;
        EXPECT_EQ(soma, f.leiaute.comprimento);

        for (bool longo : {false, true}) {
            SCOPED_TRACE(longo ? "fontes longas" : "fontes vazias");
            const QString linha = registro(e, longo);
            EXPECT_EQ(linha.size(), f.leiaute.comprimento) << linha.toStdString();
            EXPECT_FALSE(linha.contains(u'\r') || linha.contains(u'\n'));
        }
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A writer of the plan that writes fields has its table among the edition's layouts, with the
// same fields: the layout test sees what the run writes.
TEST(LeiautesDoPlano, EveryPlanWriterWithFieldsHasItsLayoutTable)
{
    const std::vector<EscritorFixo> escritores = writers_earliest::escritoresFixos();
    for (const generator::GrupoPlano &g : TdmGerar::Plano())
        for (const generator::EntradaPlano &p : g.escritores) {
            const Escritor &e = p.escritor;
            if (e.pendente || e.laco || e.linhasFixas)
                continue;
            const auto f = std::find_if(escritores.begin(), escritores.end(),
                                        [&](const EscritorFixo &x) { return x.leiaute.tipo == e.tipo; });
            ASSERT_NE(f, escritores.end()) << e.tipo.toStdString();
            ASSERT_EQ(f->leiaute.campos.size(), e.campos.size()) << e.tipo.toStdString();
            for (std::size_t i = 0; i < e.campos.size(); ++i) {
                EXPECT_EQ(e.campos[i].chave, f->leiaute.campos[i].chave) << e.tipo.toStdString() << " " << i;
                EXPECT_EQ(e.campos[i].letra, f->leiaute.campos[i].letra) << e.tipo.toStdString() << " " << i;
                EXPECT_EQ(e.campos[i].largura, f->leiaute.campos[i].largura) << e.tipo.toStdString() << " " << i;
            }
        }
}

TEST(LeiautesDoPlano, ALayoutGoesOnlyOnAWriterOfItsTypeWithFields)
{
    Escritor gemeo;
    gemeo.tipo = u"MOVCONMENSAL"_s;
    gemeo.campos = {campo("x", "N", 1, vazio())};
    const writers_earliest::Leiaute outro{u"MOVCONFINAL"_s, 1, {campo("x", "N", 1, vazio())}};
    EXPECT_THROW(writers_earliest::doLeiaute(gemeo, outro), std::logic_error);
    Escritor pendente = escritorPendente("MOVCONFINAL", {u"p"_s, u"r"_s});
    EXPECT_THROW(writers_earliest::doLeiaute(pendente, outro), std::logic_error);
    gemeo.tipo = u"MOVCONFINAL"_s;
    EXPECT_EQ(writers_earliest::doLeiaute(gemeo, outro).escritor.campos.size(), 1u);
}
