#pragma once
// TTela: what the generation engine may do to its window. The window hands itself over as
// this interface; the engine never sees a widget. Each operation stands for one verb on one
// of the window's controls ("LIMPAR" on the file list, "MARCADO?" on a group box, ...) or for
// something the engine reaches directly (the main window's side bar, message boxes, event
// processing). Rows of the file list are named by the number adicionaArquivo answered.
#include "platform/ui/messages.h"

#include <QString>
#include <optional>

namespace generator {

// State images of a file-list row (their index in the window's image list).
enum class ImagemArquivo : int {
    ComErros = 0,
    Gerado = 1,
    SemRegistros = 2,
    SendoPreenchido = 3,
    Advertencia = 4, // also a file that a cancel or an error closed
};

enum class Combo { Ent, Mes, XML };             // CbEnt, CbMes, comboXML
enum class Rotulo { ContaErros, ErroIgnorado }; // LabContaErros, LabErroIgnorado
enum class Aba { SQL, Erros };                  // tabSQL, tabErros
// CheckVazio, the five group boxes and the master box CheckBoxREM.
enum class Caixa { Vazio, Orcam, Contab, Obras, Jurid, Execucao, MarcarTodos };
// CheckREM (the visible checklist) and the hidden group lists.
enum class ListaMarcavel { REM, Contabil, Orcamento, Execucao, Juridico, Obras };

class TTela {
public:
    virtual ~TTela() = default;

    // ---- file list lstArqs
    virtual void limpaArquivos() = 0; // "LIMPAR"
    // Appends a row with its caption and state image and scrolls it into view; answers the row.
    virtual int adicionaArquivo(const QString &arquivo, ImagemArquivo imagem) = 0;
    virtual void adicionaSubItem(int linha, const QString &texto) = 0;
    // Replaces the text of a column (1 to 6) of a row whose sub-item there is already set.
    virtual void mudaSubItem(int linha, int coluna, const QString &texto) = 0;
    virtual void mudaImagem(int linha, ImagemArquivo imagem) = 0;
    virtual void focaArquivos() = 0;
    // The row's own progress bar: created hidden with one part; shown with its parts and none
    // complete; advanced one part; hidden again (the row's texts show through).
    virtual void criaBarraArquivo(int linha) = 0;
    virtual void mostraBarraArquivo(int linha, int partes) = 0;
    virtual void avancaBarraArquivo(int linha) = 0;
    virtual void escondeBarraArquivo(int linha) = 0;

    // ---- overall progress bar p1: "TOTAL", "INCREMENTA"
    virtual void totalGeral(int partes) = 0;
    virtual void incrementaGeral() = 0;

    // ---- panels: pnSelecao ("ATIVAR") and the main window's side bar
    virtual void ativaSelecao(bool ativo) = 0;
    virtual void ativaBarraLateral(bool ativo) = 0;

    // ---- labels: "MUDA_TEXTO"
    virtual void mudaTexto(Rotulo rotulo, const QString &texto) = 0;

    // ---- drop-down lists: "LIMPAR", "ADD_ITEM", "MUDA_INDEX", "PEGA_INDEX", "PEGA_TEXTO".
    // An item may carry a number of its own (the entity), so nothing is read back from its text.
    virtual void limpaCombo(Combo combo) = 0;
    virtual void adicionaItem(Combo combo, const QString &texto, std::optional<qint64> dado = std::nullopt) = 0;
    virtual void mudaIndice(Combo combo, int indice) = 0; // -1 or out of range: no selection
    virtual int indice(Combo combo) const = 0;            // -1 without selection
    virtual QString texto(Combo combo) const = 0;         // the selected item's text
    virtual std::optional<qint64> dado(Combo combo) const = 0;

    // ---- page control and tabs: "ATIVAR_ABA", "MOSTRAR"
    virtual void ativaAba(int indice) = 0;
    virtual void mostraAba(Aba aba, bool visivel) = 0;

    // ---- check boxes: "CLICK" runs the box's click handler without changing it; "MARCADO?"
    virtual void clicaCaixa(Caixa caixa) = 0;
    virtual bool marcada(Caixa caixa) const = 0;
    virtual void marcaCaixa(Caixa caixa, bool marcada) = 0;

    // ---- check lists: "LIMPAR", "CONTAGEM", "ADD_ITEM", "PEGA_ITEM", "PEGA_INDEX", "MARCADO?"
    virtual void limpaLista(ListaMarcavel lista) = 0;
    virtual int contagem(ListaMarcavel lista) const = 0;
    virtual void adicionaItem(ListaMarcavel lista, const QString &texto) = 0; // enabled, unchecked
    virtual QString item(ListaMarcavel lista, int indice) const = 0;
    // The first item equal to the text without regard to case; -1 when none.
    virtual int indiceDe(ListaMarcavel lista, const QString &texto) const = 0;
    virtual bool marcado(ListaMarcavel lista, int indice) const = 0;
    virtual void marcaItem(ListaMarcavel lista, int indice, bool marcado) = 0;
    virtual void habilitaItem(ListaMarcavel lista, int indice, bool habilitado) = 0;

    // ---- memo Memo1: "LIMPAR", "ADD_LINHA"
    virtual void limpaMemo() = 0;
    virtual void adicionaLinhaMemo(const QString &linha) = 0;

    // ---- target folder EdPasta and its button btnAbre (the folder dialog)
    virtual QString pasta() const = 0;
    virtual void mudaPasta(const QString &pasta) = 0;
    virtual void abrePasta() = 0;

    // ---- the rest
    virtual void mensagem(const QString &texto, platform::ui::DlgType tipo) = 0;
    // Processes pending window events: clicks on "Cancela&r" and closing requests arrive here.
    virtual void processaEventos() = 0;
    // The event point between two rows of a file: a window may let most of them pass without
    // processing (at most one processing every few milliseconds), since a click still takes
    // effect between rows. By default every one processes.
    virtual void processaEventosEntreLinhas() { processaEventos(); }
    virtual void cursorPadrao() = 0;
    // Closes the window after a close request that came during a run. The engine calls it
    // last, once the run is over; the window must not free the engine inside this call.
    virtual void fecha() = 0;
};

} // namespace generator
