// The document model: starting values the reader and the DANFE rely on, the
// version read rule and the owning collections.
#include "document/nfeNFe.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace velmora {
namespace {

// Checks the note model in memory, without reading any XML: compile-time assertions forbid
// copying, and the tests then build notes, items and lists directly and compare their state. The
// list tests use two element types, one that counts its live instances to show when items are
// destroyed, and a real collection for the error cases. Each test builds its own objects, so the
// instance counter is the only state that outlives them.
static_assert(!std::is_copy_constructible_v<TNFe>);
static_assert(!std::is_copy_assignable_v<TNFe>);
static_assert(!std::is_copy_constructible_v<TDetCollection>);

TEST(TNFeModel, NewDocumentStartingValues) {
  TNFe nfe;
  EXPECT_EQ(nfe.infNFe.Versao(), 2.0);
  EXPECT_EQ(nfe.Emit.CRT, TnfeCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  // Pick-up and delivery places get no country.
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_EQ(nfe.Retirada.xPais, "");
  EXPECT_EQ(nfe.Entrega.cPais, 0);
  EXPECT_EQ(nfe.pag.vTroco, Currency());
  EXPECT_EQ(nfe.procNFe.nProt, "");
  EXPECT_EQ(nfe.procNFe.cStat, 0);
  // Counts cannot go below zero, so a sum of 0 proves that each list starts empty. A failure shows
  // the total but not which list had items.
  EXPECT_EQ(nfe.Ide.NFref.Count() + nfe.autXML.Count() + nfe.Det.Count() + nfe.Transp.Vol.Count() +
                nfe.Transp.Reboque.Count() + nfe.Cobr.Dup.Count() + nfe.pag.Count() +
                nfe.InfAdic.obsCont.Count() + nfe.InfAdic.obsFisco.Count() + nfe.InfAdic.procRef.Count() +
                nfe.cana.fordia.Count() + nfe.cana.deduc.Count(),
            0);
}

TEST(TNFeModel, VersaoReadsTwoWhenNotPositive) {
  TInfNFe inf;
  inf.SetVersao(4.0);
  EXPECT_EQ(inf.Versao(), 4.0);
  // The earlier 4.0 does not come back: a negative value reads as 2.0, just as zero does.
  inf.SetVersao(-1);
  EXPECT_EQ(inf.Versao(), 2.0);
  inf.SetVersao(0);
  EXPECT_EQ(inf.Versao(), 2.0);
}

TEST(TNFeModel, NewItemStartingValues) {
  TNFe nfe;
  const TDetCollectionItem& det = nfe.Det.New();
  EXPECT_EQ(det.Prod.indEscala, TnfeIndEscala::ieNenhum);
  EXPECT_EQ(det.Prod.IndTot, TnfeIndicadorTotal::itSomaTotalNFe);
  // A fresh item already reads as cst00, so this value alone does not show that a CST was set.
  // CSOSN does have an empty state.
  EXPECT_EQ(det.Imposto.ICMS.CST, TnfeCSTIcms::cst00);
  EXPECT_EQ(det.Imposto.ICMS.CSOSN, TnfeCSOSNIcms::csosnVazio);
  EXPECT_EQ(det.Imposto.IPI.CST, TnfeCstIpi::ipi00);
  EXPECT_EQ(det.Imposto.ISSQN.indISSRet, TnfeindISSRet::iirSim);
  EXPECT_EQ(det.Prod.NVE.Count() + det.Prod.DI.Count() + det.Prod.detExport.Count() + det.Prod.rastro.Count() +
                det.Prod.med.Count() + det.Prod.arma.Count(),
            0);

  EXPECT_EQ(nfe.pag.New().indPag, TnfeIndicadorPagamento::ipNenhum);
}

// Counts live instances, to see the list free what it owns.
struct Contado {
  static inline int Vivos = 0;
  int n = 0;
  Contado() { ++Vivos; }
  ~Contado() { --Vivos; }
  // With copying deleted, instances can only come from the counting constructor, so increments and
  // decrements stay paired.
  Contado(const Contado&) = delete;
  Contado& operator=(const Contado&) = delete;
};

TEST(TVelObjectList, OwnsItemsInOrderAndKeepsReferencesValid) {
  {
    TVelObjectList<Contado> lista;
    Contado& primeiro = lista.New();
    primeiro.n = 1;
    for (int i = 2; i <= 1000; ++i) lista.Add().n = i;  // many reallocations of the inner vector
    EXPECT_EQ(lista.Count(), 1000);
    // Growth may move the list's inner storage but not the items, so a reference from New() stays
    // usable.
    EXPECT_EQ(&primeiro, &lista[0]);
    EXPECT_EQ(lista.Items(999).n, 1000);
    int esperado = 1;
    for (const Contado& c : lista) EXPECT_EQ(c.n, esperado++);

    auto novo = std::make_unique<Contado>();
    novo->n = 42;
    lista.SetItems(1, std::move(novo));
    EXPECT_EQ(lista[1].n, 42);
    // With novo there were briefly 1001 instances; SetItems took it over and destroyed the old
    // item at index 1.
    EXPECT_EQ(Contado::Vivos, 1000);  // the replaced item was freed

    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(Contado::Vivos, 0);

    // Leaves two items in the cleared list so that the end of the scope has something to free.
    lista.New();
    lista.New();
  }
  EXPECT_EQ(Contado::Vivos, 0);  // the destructor frees the rest
}

TEST(TVelObjectList, BadIndexOrNullItemRaisesListError) {
  TDupCollection dup;
  EXPECT_THROW(dup[0], EListError);
  dup.New();
  EXPECT_NO_THROW(dup[0]);
  EXPECT_THROW(dup.Items(1), EListError);
  EXPECT_THROW(dup.Items(-1), EListError);
  // Index 0 is valid here, so the null item alone causes the error.
  EXPECT_THROW(dup.SetItems(0, nullptr), EListError);
  EXPECT_EQ(dup.Count(), 1);
}

}  // namespace
}  // namespace velmora
