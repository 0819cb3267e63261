#pragma once
// TDMImg: the program's image lists, from which windows take button glyphs by list and
// index. The pictures are drawn at start-up, so no image file ships with the program.
#include "platform/ui/imagelist.h"

#include <QObject>

class TDMImg : public QObject {
public:
    // Sets DMImg to this object when it is not set.
    explicit TDMImg(QObject *owner = nullptr);
    ~TDMImg() override;

    platform::ui::TImageList Img16x16{QStringLiteral("Img16x16"), 16};
    platform::ui::TImageList ImgImpressao{QStringLiteral("ImgImpressao"), 24};
    platform::ui::TImageList ImgCadastro32x32{QStringLiteral("ImgCadastro32x32"), 32};
    platform::ui::TImageList Img24x24{QStringLiteral("Img24x24"), 24};
    platform::ui::TImageList ImgCadastro26x26{QStringLiteral("ImgCadastro26x26"), 24};
    platform::ui::TImageList ImgGeral32x32{QStringLiteral("ImgGeral32x32"), 32};
    platform::ui::TImageList ImgGeral26x26{QStringLiteral("ImgGeral26x26"), 24};
    platform::ui::TImageList ImgGeral48x48{QStringLiteral("ImgGeral48x48"), 48};
    platform::ui::TImageList Imagens_2016{QStringLiteral("Imagens_2016"), 0};
    platform::ui::TImageList IMG{QStringLiteral("IMG"), 0};
    platform::ui::TImageList Imagens{QStringLiteral("Imagens"), 0};

    // Glyphs of the main window (indexes into Img24x24 and ImgGeral32x32).
    enum Glifo24 { gGerar, gErros, gSite, gEntidade, gReceitas, gRestos, gPlanilha, gClassif, gDotacao };
    enum Glifo32 { gSair };
};

extern TDMImg *DMImg;

// The kinds of picture the lists are drawn from.
enum class Desenho {
    Generico,
    Impressora,
    Cancelar,
    Predio,
    Sair,
    Engrenagem,
    Documento,
    Alerta,
    Globo,
    Moeda,
    Planilha,
    Relogio,
    Lista
};
// One picture of the given size; the seed varies the colour of generic pictures.
QIcon DesenhaIcone(Desenho desenho, int size, int seed = 0);
