/*
 * FakeTela answers each TTela call by writing into public fields that a test reads afterwards:
 * file rows go into arquivos and are addressed by the index adicionaArquivo returns, while combos,
 * lists, labels, boxes and tabs go into maps keyed by the engine's enums. The reads the engine
 * makes (marcada, indice, texto, dado, contagem, pasta) answer from the same fields, so a test can
 * preset them before a run, as tipos does for the REM list. Maps gain an entry on first write;
 * indice, marcada, contagem and indiceDe answer a missing key as unset (-1, false, 0), whereas
 * item and marcado use at() and throw std::out_of_range.
 */
#pragma once
// A generation window without widgets: it keeps what the engine did to each control, and its
// event processing can run a callback, so a test presses "Cancela&r" or closes the window at
// any point where the engine lets events through.
#include "generator/tela_gerar.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace testgen {

using namespace generator;

// One file row of the window: imagem and subItens as the engine last set them, and its progress
// bar as temBarra, barraVisivel and completas out of partes.
struct LinhaArquivo {
    QString arquivo;
    ImagemArquivo imagem = ImagemArquivo::SendoPreenchido;
    QStringList subItens;
    bool temBarra = false;
    bool barraVisivel = false;
    int partes = 0;
    int completas = 0;
};

struct ItemLista {
    QString texto;
    bool marcado = false;
    bool habilitado = true;
};

struct ComboFake {
    QStringList itens;
    std::vector<std::optional<qint64>> dados;
    int indice = -1;
};

struct MensagemFake {
    QString texto;
    platform::ui::DlgType tipo;
};

class FakeTela : public TTela {
public:
    FakeTela()
    {
        // Every listed box starts ticked, so marcada reports it true until a test or marcaCaixa
        // clears it.
        for (Caixa c : {Caixa::Orcam, Caixa::Contab, Caixa::Obras, Caixa::Jurid, Caixa::Execucao, Caixa::MarcarTodos})
            caixas[c] = true;
        caixas[Caixa::Vazio] = false;
    }

    // ---- what the engine did
    std::vector<LinhaArquivo> arquivos;
    int totalP1 = 0, posicaoP1 = 0;
    bool selecaoAtiva = true, barraLateralAtiva = true;
    std::map<Rotulo, QString> rotulos;
    std::map<Combo, ComboFake> combos;
    int abaAtiva = 0;
    std::map<Aba, bool> abas;
    std::map<Caixa, bool> caixas;
    // clicaCaixa only counts here; a click never flips caixas, so marcada is unchanged by it.
    std::map<Caixa, int> cliques;
    std::map<ListaMarcavel, std::vector<ItemLista>> listas;
    QStringList memo;
    QString pastaAtual;
    int dialogosPasta = 0;
    std::vector<MensagemFake> mensagens;
    int eventos = 0; // calls of processaEventos
    int focos = 0;
    bool fechada = false;
    // Runs on every event processing with its number (from 1).
    std::function<void(int)> aoProcessarEventos;

    // Puts the types into CheckREM, each ticked or not.
    void tipos(const QStringList &itens, bool marcados = true)
    {
        // Appends, so two calls duplicate the types; indiceDe then finds the first one.
        for (const QString &t : itens)
            listas[ListaMarcavel::REM].push_back(ItemLista{t, marcados, true});
    }
    QStringList textosMensagens() const
    {
        QStringList r;
        for (const auto &m : mensagens)
            r << m.texto;
        return r;
    }

    // ---- TTela
    void limpaArquivos() override { arquivos.clear(); }
    int adicionaArquivo(const QString &arquivo, ImagemArquivo imagem) override
    {
        arquivos.push_back(LinhaArquivo{arquivo, imagem, {}, false, false, 0, 0});
        // The returned index is the row's position in arquivos, the linha every later per-row call
        // takes; after limpaArquivos the next row is 0 again.
        return int(arquivos.size()) - 1;
    }
    void adicionaSubItem(int linha, const QString &texto) override { arquivos.at(linha).subItens << texto; }
    void mudaSubItem(int linha, int coluna, const QString &texto) override
    {
        // Columns count from 1 after the file name, so column 1 is subItens[0], and the column
        // must have been added by adicionaSubItem first.
        arquivos.at(linha).subItens[coluna - 1] = texto;
    }
    void mudaImagem(int linha, ImagemArquivo imagem) override { arquivos.at(linha).imagem = imagem; }
    void focaArquivos() override { ++focos; }
    // A new bar starts hidden with one part; mostraBarraArquivo then sets its real part count and
    // restarts completas at 0.
    void criaBarraArquivo(int linha) override
    {
        auto &l = arquivos.at(linha);
        l.temBarra = true;
        l.barraVisivel = false;
        l.partes = 1;
        l.completas = 0;
    }
    void mostraBarraArquivo(int linha, int partes) override
    {
        auto &l = arquivos.at(linha);
        l.barraVisivel = true;
        l.partes = partes;
        l.completas = 0;
    }
    void avancaBarraArquivo(int linha) override { ++arquivos.at(linha).completas; }
    void escondeBarraArquivo(int linha) override { arquivos.at(linha).barraVisivel = false; }

    // Sets the overall total and rewinds the position; totalGeral(4) followed by three
    // incrementaGeral calls leaves posicaoP1 at 3 of 4.
    void totalGeral(int partes) override
    {
        totalP1 = partes;
        posicaoP1 = 0;
    }
    void incrementaGeral() override { ++posicaoP1; }

    void ativaSelecao(bool ativo) override { selecaoAtiva = ativo; }
    void ativaBarraLateral(bool ativo) override { barraLateralAtiva = ativo; }
    void mudaTexto(Rotulo rotulo, const QString &texto) override { rotulos[rotulo] = texto; }

    void limpaCombo(Combo combo) override { combos[combo] = ComboFake{}; }
    void adicionaItem(Combo combo, const QString &texto, std::optional<qint64> dado) override
    {
        combos[combo].itens << texto;
        combos[combo].dados.push_back(dado);
    }
    void mudaIndice(Combo combo, int i) override
    {
        auto &c = combos[combo];
        // An index outside the items, such as 5 on a two-item combo, leaves no selection (-1),
        // which texto and dado then answer as an empty string and nullopt.
        c.indice = i >= 0 && i < c.itens.size() ? i : -1;
    }
    int indice(Combo combo) const override
    {
        // A combo never filled reads as unselected without creating an entry for it.
        auto it = combos.find(combo);
        return it == combos.end() ? -1 : it->second.indice;
    }
    QString texto(Combo combo) const override
    {
        const int i = indice(combo);
        return i < 0 ? QString() : combos.at(combo).itens.at(i);
    }
    std::optional<qint64> dado(Combo combo) const override
    {
        const int i = indice(combo);
        return i < 0 ? std::nullopt : combos.at(combo).dados.at(i);
    }

    void ativaAba(int i) override { abaAtiva = i; }
    void mostraAba(Aba aba, bool visivel) override { abas[aba] = visivel; }

    void clicaCaixa(Caixa caixa) override { ++cliques[caixa]; }
    bool marcada(Caixa caixa) const override
    {
        auto it = caixas.find(caixa);
        return it != caixas.end() && it->second;
    }
    void marcaCaixa(Caixa caixa, bool m) override { caixas[caixa] = m; }

    void limpaLista(ListaMarcavel lista) override { listas[lista].clear(); }
    int contagem(ListaMarcavel lista) const override
    {
        auto it = listas.find(lista);
        return it == listas.end() ? 0 : int(it->second.size());
    }
    // Items the engine adds start unticked and enabled, whereas tipos can add them ticked.
    void adicionaItem(ListaMarcavel lista, const QString &texto) override { listas[lista].push_back(ItemLista{texto}); }
    QString item(ListaMarcavel lista, int i) const override { return listas.at(lista).at(i).texto; }
    int indiceDe(ListaMarcavel lista, const QString &texto) const override
    {
        auto it = listas.find(lista);
        if (it == listas.end())
            return -1;
        for (size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i].texto.compare(texto, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool marcado(ListaMarcavel lista, int i) const override { return listas.at(lista).at(i).marcado; }
    void marcaItem(ListaMarcavel lista, int i, bool m) override { listas[lista].at(i).marcado = m; }
    void habilitaItem(ListaMarcavel lista, int i, bool h) override { listas[lista].at(i).habilitado = h; }

    void limpaMemo() override { memo.clear(); }
    void adicionaLinhaMemo(const QString &linha) override { memo << linha; }

    QString pasta() const override { return pastaAtual; }
    void mudaPasta(const QString &p) override { pastaAtual = p; }
    void abrePasta() override { ++dialogosPasta; }

    void mensagem(const QString &texto, platform::ui::DlgType tipo) override { mensagens.push_back({texto, tipo}); }
    void processaEventos() override
    {
        // The counter goes up before the callback runs, so the first call passes 1; the callback
        // can change fields or call fecha to act on the run at that point.
        ++eventos;
        if (aoProcessarEventos)
            aoProcessarEventos(eventos);
    }
    void cursorPadrao() override {}
    // Only records the close in fechada.
    void fecha() override { fechada = true; }
};

} // namespace testgen
