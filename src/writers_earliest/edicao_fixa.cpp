#include "writers_earliest/edicao_fixa.h"

#include "generator/saida_registros.h"
#include "generator/uDm_GerarBase.h"
#include "writers_earliest/ret_fixo.h"

using namespace Qt::StringLiterals;

namespace writers_earliest {

QString TEdicaoFixa::extensao() const { return u".REM"_s; }

QString TEdicaoFixa::Ret(QStringView Tipo, const QString &Campo, int Tamanho) const
{
    return writers_earliest::Ret(Tipo, Campo, Tamanho);
}

QString TEdicaoFixa::formataCampo(TdmGerarBase &g, const QString &nome, QStringView Tipo, const QString &Campo, int Tamanho,
                                  int registro) const
{
    QString r;
    if (Tipo == u"V") {
        // the court's width is kept, but a cut amount must not pass as a clean run
        const ValorFixo v = valorFixo(Campo, Tamanho);
        if (v.excede)
            g.Log(QString::fromUtf16(kValorExcede)
                      + u" %1: O VALOR %2 NÃO CABE EM %3 POSIÇÕES E FOI GRAVADO CORTADO."_s.arg(nome, v.valor).arg(Tamanho),
                  u"CONFIRA O VALOR NO BANCO DE DADOS: O LEIAUTE DO TCE NÃO COMPORTA UM VALOR DESTE TAMANHO NESTE CAMPO."_s,
                  registro);
        r = v.campo;
    } else {
        r = Ret(Tipo, Campo, Tamanho);
    }
    // a line break inside a text would split the record over two lines; a blank keeps the width
    r.replace(u'\r', u' ');
    r.replace(u'\n', u' ');
    return r;
}

std::unique_ptr<generator::SaidaRegistros> TEdicaoFixa::saidaRegistros(TdmGerarBase &g) const
{
    return generator::saidaLinhas(g);
}

} // namespace writers_earliest
