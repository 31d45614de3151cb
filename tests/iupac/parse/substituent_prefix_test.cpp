// Substituent prefixes: every word of the groups the prefix builder lays down
// itself, compared by constitution with a SMILES of the group's parent hydride
// in which the attachment atom carries the mass 99; the groups taken from a
// parent; and the tokens that name no prefix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/substituent_prefixes.h"
#include "iupac/parse/token_table.h"
#include "system/iterator.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::BuildSubstituentPrefix;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

// The token of a written form; 0 when the lexer has no such form.
TokenCode CodeOf(const std::string& word) {
  // Walks the lexer's whole form table each time and returns the code of the first form whose text
  // matches. The form's text is cut to its stored length, so the text needs no terminator.
  for (const ZQIUPAC::TokenForm& form : ZQIUPAC::TokenForms()) {
    if (word == std::string(form.text, form.length)) return form.code;
  }
  return 0;
}

// One row of the table below: the written form, looked up through CodeOf, and the SMILES of the
// expected group. The hydrogen-isotope rows (DEUTERIO, PROTIO, TRITIO) carry their own mass and no
// 99, because MarkedKey leaves a nonzero mass alone.
struct PrefixCase {
  const char* word;
  const char* smiles;  // the parent hydride, the attachment atom of mass 99
};

// Written from the names: the group as its parent hydride (chloro HCl,
// nitro HNO2 with two N=O, phosphono H3PO3 with P=O), except where the group
// keeps its own form (the -ono, -onato, -onoxy and -oso groups of N, P, As
// and Sb, tauryl, tert-hexyl).
const PrefixCase kPrefixCases[] = {
    {"ACETOXY", "CC(=O)[99OH]"},
    {"ACI-NITRO", "O=[99NH2]O"},
    {"AMINE", "[99NH3]"},
    {"AMINO", "[99NH3]"},
    {"AQUA", "[99OH3]"},
    {"ARSINIDENE", "[99AsH3]"},
    {"ARSINIDYNE", "[99AsH3]"},
    {"BISMUTHYLENE", "[99BiH3]"},
    {"BISMUTHYLIDYNE", "[99BiH3]"},
    {"IMINE", "[99NH3]"},
    {"IMINO", "[99NH3]"},
    {"NH2-", "[99NH3]"},
    {"NITRIDO", "[99NH3]"},
    {"NITRILO", "[99NH3]"},
    {"PHOSPHINIDENE", "[99PH3]"},
    {"PHOSPHINIDYNE", "[99PH3]"},
    {"STIBYLENE", "[99SbH3]"},
    {"STIBYLIDYNE", "[99SbH3]"},
    {"AMINE OXIDE", "[99NH3+][O-]"},
    {"IMINE OXIDE", "[99NH3+][O-]"},
    {"AMINIDE", "[99NH2-]"},
    {"IMINIDE", "[99NH2-]"},
    {"AMINIUM", "[99NH4+]"},
    {"IMINIUM", "[99NH4+]"},
    {"AMINYL", "[99NH2]"},
    {"HYDROXIDE", "[99OH2]"},
    {"HYDROXIDO", "[99OH2]"},
    {"HYDROXY", "[99OH2]"},
    {"IMINYL", "[99NH2]"},
    {"KETO", "[99OH2]"},
    {"MERCAPTO", "[99SH2]"},
    {"OH,", "[99OH2]"},
    {"OH-", "[99OH2]"},
    {"OL", "[99OH2]"},
    {"ONE", "[99OH2]"},
    {"OXO", "[99OH2]"},
    {"SELENIDE", "[99SeH2]"},
    {"SELENOL", "[99SeH2]"},
    {"SELENOXO", "[99SeH2]"},
    {"SULFHYDRYL", "[99SH2]"},
    {"SULPHHYDRYL", "[99SH2]"},
    {"SULFIDE", "[99SH2]"},
    {"SULPHIDE", "[99SH2]"},
    {"TELLURIDE", "[99TeH2]"},
    {"TELLUROL", "[99TeH2]"},
    {"TELLUROXO", "[99TeH2]"},
    {"THIOL", "[99SH2]"},
    {"THIOXO", "[99SH2]"},
    {"AMMINE", "[99NH4]"},
    {"CH3,", "[99CH4]"},
    {"CH3-", "[99CH4]"},
    {"METHYLENE", "[99CH4]"},
    {"ARSENOSO", "[99As]=O"},
    {"PHOSPHOROSO", "[99P]=O"},
    {"ARSO", "O=[99As]=O"},
    {"PHOSPHO", "O=[99P]=O"},
    {"ARSONATO", "[99As](=[O])([O-])[O-]"},
    {"AZONATO", "[99N](=[O])([O-])[O-]"},
    {"PHOSPHONATO", "[99P](=[O])([O-])[O-]"},
    {"STIBONATO", "[99Sb](=[O])([O-])[O-]"},
    {"TRITHIOARSONATO", "[99As](=[S])([S-])[S-]"},
    {"TRITHIOAZONATO", "[99N](=[S])([S-])[S-]"},
    {"TRITHIOPHOSPHONATO", "[99P](=[S])([S-])[S-]"},
    {"TRITHIOSTIBONATO", "[99Sb](=[S])([S-])[S-]"},
    {"ARSONO", "[99As](=[O])([OH])[OH]"},
    {"AZONO", "[99N](=[O])([OH])[OH]"},
    {"PHOSPHONO", "[99P](=[O])([OH])[OH]"},
    {"STIBONO", "[99Sb](=[O])([OH])[OH]"},
    {"TRITHIOARSONO", "[99As](=[S])([SH])[SH]"},
    {"TRITHIOAZONO", "[99N](=[S])([SH])[SH]"},
    {"TRITHIOPHOSPHONO", "[99P](=[S])([SH])[SH]"},
    {"TRITHIOSTIBONO", "[99Sb](=[S])([SH])[SH]"},
    {"ARSONOXY", "[99O][As](=O)(O)O"},
    {"AZONOXY", "[99O][N](=O)(O)O"},
    {"PHOSPHONOXY", "[99O][P](=O)(O)O"},
    {"STIBONOXY", "[99O][Sb](=O)(O)O"},
    {"ARSOROSO", "[99AsH]=[O]"},
    {"BROMOSYL", "[99BrH]=[O]"},
    {"CHLOROSYL", "[99ClH]=[O]"},
    {"FLUOROSYL", "[99FH]=[O]"},
    {"IODOSYL", "[99IH]=[O]"},
    {"NITROSO", "[99NH]=[O]"},
    {"NITROSYL", "[99NH]=[O]"},
    {"SELENOARSOROSO", "[99AsH]=[Se]"},
    {"SELENOBROMOSYL", "[99BrH]=[Se]"},
    {"SELENOCHLOROSYL", "[99ClH]=[Se]"},
    {"SELENOFLUOROSYL", "[99FH]=[Se]"},
    {"SELENOIODOSYL", "[99IH]=[Se]"},
    {"SELENONITROSO", "[99NH]=[Se]"},
    {"SELENOPHOSPHOROSO", "[99PH]=[Se]"},
    {"TELLUROARSOROSO", "[99AsH]=[Te]"},
    {"TELLUROBROMOSYL", "[99BrH]=[Te]"},
    {"TELLUROCHLOROSYL", "[99ClH]=[Te]"},
    {"TELLUROFLUOROSYL", "[99FH]=[Te]"},
    {"TELLUROIODOSYL", "[99IH]=[Te]"},
    {"TELLURONITROSO", "[99NH]=[Te]"},
    {"TELLUROPHOSPHOROSO", "[99PH]=[Te]"},
    {"THIOARSOROSO", "[99AsH]=[S]"},
    {"THIOBROMOSYL", "[99BrH]=[S]"},
    {"THIOCHLOROSYL", "[99ClH]=[S]"},
    {"THIOFLUOROSYL", "[99FH]=[S]"},
    {"THIOIODOSYL", "[99IH]=[S]"},
    {"THIONITROSO", "[99NH]=[S]"},
    {"THIOPHOSPHOROSO", "[99PH]=[S]"},
    {"ASTATIDE", "[99AtH]"},
    {"ASTATO", "[99AtH]"},
    {"BR,", "[99BrH]"},
    {"BR-", "[99BrH]"},
    {"BROMIDE", "[99BrH]"},
    {"BROMO", "[99BrH]"},
    {"CHLORIDE", "[99ClH]"},
    {"CHLORO", "[99ClH]"},
    {"CL,", "[99ClH]"},
    {"CL-", "[99ClH]"},
    {"F,", "[99FH]"},
    {"F-", "[99FH]"},
    {"FLUORIDE", "[99FH]"},
    {"FLUORO", "[99FH]"},
    {"I-", "[99IH]"},
    {"I,", "[99IH]"},
    {"IODIDE", "[99IH]"},
    {"IODO", "[99IH]"},
    {"ASTATYL", "[99AtH](=O)=O"},
    {"AZIDE", "[N-]=[N+]=[99NH]"},
    {"AZIDO", "[N-]=[N+]=[99NH]"},
    {"BENZ", "c1ccccc1[99CH3]"},
    {"BENZENYL", "c1ccccc1[99CH3]"},
    {"BENZOXY", "c1ccccc1C[99OH]"},
    {"BORONO", "[99BH](O)O"},
    {"BROMYL", "[99BrH](=O)=O"},
    {"CHLORYL", "[99ClH](=O)=O"},
    {"FLUORYL", "[99FH](=O)=O"},
    {"IODYL", "[99IH](=O)=O"},
    {"NITRO", "[99NH](=O)=O"},
    {"NO2,", "[99NH](=O)=O"},
    {"NO2-", "[99NH](=O)=O"},
    {"CACODYL", "[99AsH](C)C"},
    {"CARBAMOSELENOYL", "[99CH](=[Se])N"},
    {"CARBAMOTELLUROYL", "[99CH](=[Te])N"},
    {"CARBAMOTHIOYL", "[99CH](=[S])N"},
    {"CARBAMOYL", "[99CH](=[O])N"},
    {"CARBONAMIDOYL", "[99CH](=[O])N"},
    {"CARBONOAMIDOYL", "[99CH](=[O])N"},
    {"SELENOCARBAMOYL", "[99CH](=[Se])N"},
    {"TELLUROCARBAMOYL", "[99CH](=[Te])N"},
    {"THIOCARBAMOYL", "[99CH](=[S])N"},
    {"CARBETHOXY", "CCO[99CH]=O"},
    {"CARBOBENZOXY", "c1ccccc1CO[99CH]=O"},
    {"CARBOHYDRAZONOYL", "[99CH2]=NN"},
    {"CARBONOHYDRAZONOYL", "[99CH2]=NN"},
    {"CARBOHYDROXIMOYL", "[99CH2]=NO"},
    {"CARBONOHYDROXIMOYL", "[99CH2]=NO"},
    {"CARBOMETHOXY", "CO[99CH]=O"},
    {"CARBONAZIDOYL", "O=[99CH]N=[N+]=[N-]"},
    {"CARBONOAZIDOYL", "O=[99CH]N=[N+]=[N-]"},
    {"CARBONIMIDOYL", "[99CH2]=N"},
    {"CARBONOIMIDOYL", "[99CH2]=N"},
    {"CARBOXIMIDOYL", "[99CH2]=N"},
    {"CARBONIODIDOSELENOYL", "[99CH](=[Se])[I]"},
    {"CARBONIODIDOTELLUROYL", "[99CH](=[Te])[I]"},
    {"CARBONIODIDOTHIOYL", "[99CH](=[S])[I]"},
    {"CARBONIODIDOYL", "[99CH](=[O])[I]"},
    {"CARBONOBROMIDOSELENOYL", "[99CH](=[Se])[Br]"},
    {"CARBONOBROMIDOTELLUROYL", "[99CH](=[Te])[Br]"},
    {"CARBONOBROMIDOTHIOYL", "[99CH](=[S])[Br]"},
    {"CARBONOBROMIDOYL", "[99CH](=[O])[Br]"},
    {"CARBONOCHLORIDOSELENOYL", "[99CH](=[Se])[Cl]"},
    {"CARBONOCHLORIDOTELLUROYL", "[99CH](=[Te])[Cl]"},
    {"CARBONOCHLORIDOTHIOYL", "[99CH](=[S])[Cl]"},
    {"CARBONOCHLORIDOYL", "[99CH](=[O])[Cl]"},
    {"CARBONOFLUORIDOSELENOYL", "[99CH](=[Se])[F]"},
    {"CARBONOFLUORIDOTELLUROYL", "[99CH](=[Te])[F]"},
    {"CARBONOFLUORIDOTHIOYL", "[99CH](=[S])[F]"},
    {"CARBONOFLUORIDOYL", "[99CH](=[O])[F]"},
    {"CARBONOIODIDOSELENOYL", "[99CH](=[Se])[I]"},
    {"CARBONOIODIDOTELLUROYL", "[99CH](=[Te])[I]"},
    {"CARBONOIODIDOTHIOYL", "[99CH](=[S])[I]"},
    {"CARBONOIODIDOYL", "[99CH](=[O])[I]"},
    {"CARBONISOCYANATIDOYL", "O=[99CH]N=C=[O]"},
    {"CARBONISOSELENOCYANATIDOYL", "O=[99CH]N=C=[Se]"},
    {"CARBONISOTELLUROCYANATIDOYL", "O=[99CH]N=C=[Te]"},
    {"CARBONISOTHIOCYANATIDOYL", "O=[99CH]N=C=[S]"},
    {"CARBONOISOCYANATIDOYL", "O=[99CH]N=C=[O]"},
    {"CARBONOISOSELENOCYANATIDOYL", "O=[99CH]N=C=[Se]"},
    {"CARBONOISOTELLUROCYANATIDOYL", "O=[99CH]N=C=[Te]"},
    {"CARBONOISOTHIOCYANATIDOYL", "O=[99CH]N=C=[S]"},
    {"CARBONISOCYANIDOYL", "O=[99CH][N+]#[C-]"},
    {"CARBONOISOCYANIDOYL", "O=[99CH][N+]#[C-]"},
    {"CARBONOCYANIDOYL", "O=[99CH]C#N"},
    {"CARBONOPEROXOYL", "O=[99CH]OO"},
    {"CARBOPHENOXY", "c1ccccc1O[99CH]=O"},
    {"CARBOXY", "[99CH](=[O])[OH]"},
    {"CARBOXYLIC", "[99CH](=[O])[OH]"},
    {"COOH-", "[99CH](=[O])[OH]"},
    {"DISELENOCARBOXY", "[99CH](=[Se])[SeH]"},
    {"DITELLUROCARBOXY", "[99CH](=[Te])[TeH]"},
    {"DITHIOCARBOXY", "[99CH](=[S])[SH]"},
    {"SELENINO", "[99SeH](=[O])[OH]"},
    {"SELENOCARBOXY", "[99CH](=[O])[SeH]"},
    {"SULFINO", "[99SH](=[O])[OH]"},
    {"SULPHINO", "[99SH](=[O])[OH]"},
    {"TELLURINO", "[99TeH](=[O])[OH]"},
    {"TELLUROCARBOXY", "[99CH](=[O])[TeH]"},
    {"THIOCARBOXY", "[99CH](=[O])[SH]"},
    {"CARBOXYLATO", "[99CH](=[O])[O-]"},
    {"SELENOCARBOXYLATO", "[99CH](=[Se])[O-]"},
    {"SULFINATO", "[99SH](=[O])[O-]"},
    {"SULPHINATO", "[99SH](=[O])[O-]"},
    {"TELLUROCARBOXYLATO", "[99CH](=[Te])[O-]"},
    {"THIOCARBOXYLATO", "[99CH](=[S])[O-]"},
    {"CETYL", "[99CH3]CCCCCCCCCCCCCCC"},
    {"CF3,", "[99CH]([F])([F])[F]"},
    {"CF3-", "[99CH]([F])([F])[F]"},
    {"TRIBROMOMETHYL", "[99CH]([Br])([Br])[Br]"},
    {"TRICHLOROMETHYL", "[99CH]([Cl])([Cl])[Cl]"},
    {"TRIFLUOROMETHYL", "[99CH]([F])([F])[F]"},
    {"TRIIODOMETHYL", "[99CH]([I])([I])[I]"},
    {"CHRYSANTHEMUMYL", "[99CH3]C1C(C=C(C)C)C1(C)C"},
    {"CHRYSANTHEMYL", "[99CH3]C1C(C=C(C)C)C1(C)C"},
    {"CN,", "[99CH]#N"},
    {"CN-", "[99CH]#N"},
    {"CYANIDE", "[99CH]#N"},
    {"CYANO", "[99CH]#N"},
    {"CUMENYL", "c1ccccc1[99CH](C)C"},
    {"CUMYL", "c1ccccc1[99CH](C)C"},
    {"CYANATO", "N#C[99OH]"},
    {"SELENOCYANATO", "N#C[99SeH]"},
    {"TELLUROCYANATO", "N#C[99TeH]"},
    {"THIOCYANATO", "N#C[99SH]"},
    {"DEUTERIO", "[2H]"},
    {"DEUTERO", "[2H]"},
    {"DIAZO", "[N-]=[99NH2+]"},
    {"DIAZONIO", "[99NH+]#N"},
    {"DIAZONIUM", "[99NH+]#N"},
    {"DISELENOPEROXOL", "[SeH][99SeH]"},
    {"DITELLUROPEROXOL", "[TeH][99TeH]"},
    {"DITHIOPEROXOL", "[SH][99SH]"},
    {"FULMINATO", "[C-]#[N+][99OH]"},
    {"GLYCERYL", "OCC(O)[99CH3]"},
    {"GLYCIDOXY", "C1OC1C[99OH]"},
    {"GLYCIDYL", "C1OC1[99CH3]"},
    {"GUANIDINO", "N=C(N)[99NH2]"},
    {"HYDRAZINO", "[99NH2]N"},
    {"HYDRAZINYL", "[99NH2]N"},
    {"HYDRAZONE", "[99NH2]N"},
    {"HYDRAZONO", "[99NH2]N"},
    {"HYDROPEROXY", "[99OH]O"},
    {"PEROXOL", "[99OH]O"},
    {"SELENENO", "[99SeH]O"},
    {"SULFENO", "[99SH]O"},
    {"SULPHENO", "[99SH]O"},
    {"TELLURENO", "[99TeH]O"},
    {"HYDROSELENINYL", "[99SeH2]=O"},
    {"HYDROSULFINYL", "[99SH2]=O"},
    {"HYDROSULPHINYL", "[99SH2]=O"},
    {"HYDROTELLURINYL", "[99TeH2]=O"},
    {"SELENINYL", "[99SeH2]=O"},
    {"SULFINOYL", "[99SH2]=O"},
    {"SULPHINOYL", "[99SH2]=O"},
    {"SULFINYL", "[99SH2]=O"},
    {"SULPHINYL", "[99SH2]=O"},
    {"TELLURINYL", "[99TeH2]=O"},
    {"HYDROSELENONYL", "[99SeH2](=O)=O"},
    {"HYDROSULFONYL", "[99SH2](=O)=O"},
    {"HYDROSULPHONYL", "[99SH2](=O)=O"},
    {"HYDROTELLURONYL", "[99TeH2](=O)=O"},
    {"SULFONOYL", "[99SH2](=O)=O"},
    {"SULPHONOYL", "[99SH2](=O)=O"},
    {"SULFONYL", "[99SH2](=O)=O"},
    {"SULPHONYL", "[99SH2](=O)=O"},
    {"HYDROXIMINO", "[99NH2]O"},
    {"OXIMINO", "[99NH2]O"},
    {"ISOCYANATE", "[O]=C=[99NH]"},
    {"ISOCYANATO", "[O]=C=[99NH]"},
    {"ISOSELENOCYANATE", "[Se]=C=[99NH]"},
    {"ISOSELENOCYANATO", "[Se]=C=[99NH]"},
    {"ISOTELLUROCYANATE", "[Te]=C=[99NH]"},
    {"ISOTELLUROCYANATO", "[Te]=C=[99NH]"},
    {"ISOTHIOCYANATE", "[S]=C=[99NH]"},
    {"ISOTHIOCYANATO", "[S]=C=[99NH]"},
    {"ISOCYANIDE", "[99NH+]#[C-]"},
    {"ISOCYANO", "[99NH+]#[C-]"},
    {"ISOPROP", "C[99CH2]C"},
    {"I-PROP", "C[99CH2]C"},
    {"IPROP", "C[99CH2]C"},
    {"ISOPROPENYL", "C=[99CH]C"},
    {"ISOVANILLYL", "[99CH3]c1cc(O)c(OC)cc1"},
    {"MESOXALO", "OC(=O)C(=O)[99CH]=O"},
    {"METHYLOL", "O[99CH3]"},
    {"NEOPHYL", "c1ccccc1C(C)(C)[99CH3]"},
    {"NITRAMIDO", "[99NH2][N](=O)=O"},
    {"NITRAMINO", "[99NH2][N](=O)=O"},
    {"NITROXY", "[99OH][N](=O)=O"},
    {"OCH3-", "[99OH]C"},
    {"OLATE", "[99OH-]"},
    {"OXIDO", "[99OH-]"},
    {"SELENIDO", "[99SeH-]"},
    {"SELENOLATE", "[99SeH-]"},
    {"SULFIDO", "[99SH-]"},
    {"SULPHIDO", "[99SH-]"},
    {"TELLURIDO", "[99TeH-]"},
    {"TELLUROLATE", "[99TeH-]"},
    {"THIOLATE", "[99SH-]"},
    {"OXALACETO", "OC(=O)C(=O)C[99CH]=O"},
    {"OXALDEHYDOYL", "O=C[99CH]=O"},
    {"OXALO", "OC(=O)[99CH]=O"},
    {"OXIDOCYANO", "O=[N]#[99CH]"},
    {"OXYCYANO", "O=[N]#[99CH]"},
    {"PERBROMYL", "[99BrH](=O)(=O)=O"},
    {"PERCHLORYL", "[99ClH](=O)(=O)=O"},
    {"PERFLUORYL", "[99FH](=O)(=O)=O"},
    {"PERIODYL", "[99IH](=O)(=O)=O"},
    {"PEROXOLATE", "[99OH][O-]"},
    {"SULFENATO", "[99SH][O-]"},
    {"SULPHENATO", "[99SH][O-]"},
    {"PH,", "[99cH]1ccccc1"},
    {"PH-", "[99cH]1ccccc1"},
    {"PHEN", "[99cH]1ccccc1"},
    {"PHOSPHATO", "[99OH]P(=O)([O-])[O-]"},
    {"PHOSPHITO", "[99OH][P]([O-])[O-]"},
    {"PICRYL", "[99cH]1c([N](=O)=O)cc([N](=O)=O)cc1[N](=O)=O"},
    {"PROTEO", "[1H]"},
    {"PROTIO", "[1H]"},
    {"SEC-BUTOXY", "CCC(C)[99OH]"},
    {"SEC-BUTYL", "CC[99CH2]C"},
    {"SELENONO", "[99SeH](=O)(=O)O"},
    {"SULFO", "[99SH](=O)(=O)O"},
    {"SULPHO", "[99SH](=O)(=O)O"},
    {"TELLURONO", "[99TeH](=O)(=O)O"},
    {"SEMICARBAZIDO", "NC(=O)N[99NH2]"},
    {"SEMICARBAZONO", "NC(=O)N[99NH2]"},
    {"SULFAMOYL", "[99SH](N)(=O)=O"},
    {"SULPHAMOYL", "[99SH](N)(=O)=O"},
    {"SULFAMYL", "[99SH](N)(=O)=O"},
    {"SULPHAMYL", "[99SH](N)(=O)=O"},
    {"SULFANILYL", "Nc1ccc([99SH](=O)=O)cc1"},
    {"SULPHANILYL", "Nc1ccc([99SH](=O)=O)cc1"},
    {"SULFATO", "[99OH]S(=O)(=O)[O-]"},
    {"SULPHATO", "[99OH]S(=O)(=O)[O-]"},
    {"SULFINAMOYL", "[99SH](N)=O"},
    {"SULPHINAMOYL", "[99SH](N)=O"},
    {"SULFITO", "[99OH]S(=O)[O-]"},
    {"SULPHITO", "[99OH]S(=O)[O-]"},
    {"SULFONATO", "[99SH](=O)(=O)[O-]"},
    {"SULPHONATO", "[99SH](=O)(=O)[O-]"},
    {"SULFOXY", "[99OH]S(=O)(=O)O"},
    {"SULPHOXY", "[99OH]S(=O)(=O)O"},
    {"TAURYL", "NCC[99S](=O)=O"},
    {"T-AMYL", "CC[99CH](C)C"},
    {"TERT-AMYL", "CC[99CH](C)C"},
    {"T-PENTYL", "CC[99CH](C)C"},
    {"TERT-PENTYL", "CC[99CH](C)C"},
    {"T-BUTOXY", "CC(C)(C)[99OH]"},
    {"TERT-BUTOXY", "CC(C)(C)[99OH]"},
    {"T-BUTYL", "[99CH](C)(C)C"},
    {"TERT-BUTYL", "[99CH](C)(C)C"},
    {"T-HEXYL", "CC(C)[99C](C)C"},
    {"TERT-HEXYL", "CC(C)[99C](C)C"},
    {"THEXYL", "CC(C)[99C](C)C"},
    {"TRITIO", "[3H]"},
};

// The key of the built group with the returned atom marked by mass 99 (the
// hydrogen isotopes keep their own mass).
std::string MarkedKey(ZQMolBase& mol, ZQAtomBase* attachment) {
  // The mass is only marked when none is set. CHLORO's bare Cl has mass 0 and becomes 99, which
  // matches [99ClH]. DEUTERIO's hydrogen already has mass 2, so it stays and matches [2H]. The
  // molecule is changed in place, so call this once per built group.
  if (attachment->GetMass() == 0) attachment->SetMass(99);
  return ConstitutionKey(mol);
}

// Each row gets a fresh molecule, so no atoms carry over from the word before. A word with no
// code, or a builder that returns null, stops the whole test. A key mismatch is reported and the
// loop goes on.
TEST(SubstituentPrefixBuilder, EveryWordBuildsItsGroupAndAttachmentAtom) {
  for (const PrefixCase& c : kPrefixCases) {
    const TokenCode code = CodeOf(c.word);
    ASSERT_NE(code, 0) << c.word;
    auto mol = NewMol();
    ZQAtomBase* atom = BuildSubstituentPrefix(*mol, code);
    ASSERT_NE(atom, nullptr) << c.word;
    const std::string expected = ConstitutionKeyOfSmiles(c.smiles);
    // An empty expected key would match an empty built key, so an unreadable SMILES has to stop
    // the test here rather than pass quietly.
    ASSERT_FALSE(expected.empty()) << c.word << ": " << c.smiles;
    EXPECT_EQ(MarkedKey(*mol, atom), expected) << c.word;
  }
}

// The groups taken from a parent: codes checked in their own tests.
const char* const kParentWords[] = {
    "ALLYL", "AMOXY", "AMYL", "ARACHIDYL", "ARACHYL", "BEHENYL", "ISOAMOXY", "ISOAMYL", "LAURYL", "LIGNOCERYL",
    "MELISSYL", "MONTANYL", "MYRISTYL", "PALMITYL", "PIPERAZINO", "PIPERIDINO", "STEARYL", "1-FORMAZANO",
    "FORMAZAN-1-YL", "FORMAZAN-3-YL", "FORMAZANYL", "5-FORMAZANO", "FORMAZAN-5-YL"};
// These words, like kParentWords, only serve to keep their codes out of the scan of silent codes.
// Their structures are checked in the ring-system and delegation tests.
const char* const kRingWords[] = {"2-CUMENYL", "3-CUMENYL",         "4-CUMENYL",         "MESITYL",
                                  "BENZIDINO", "SELENOMORPHOLINO", "TELLUROMORPHOLINO", "THIOMORPHOLINO"};

// Every other code, and codes beyond the lexer's, names no prefix: null and
// no atom.
TEST(SubstituentPrefixBuilder, OtherTokensBuildNothing) {
  // The known set holds every code that is expected to build something, so the scan below skips
  // exactly those.
  std::set<TokenCode> known;
  for (const PrefixCase& c : kPrefixCases) known.insert(CodeOf(c.word));
  for (const char* word : kParentWords) known.insert(CodeOf(word));
  for (const char* word : kRingWords) known.insert(CodeOf(word));
  unsigned silent = 0;
  // Every code from 0 to 2699 that is not in the known set must return null and leave the molecule
  // without a single atom. A builder that creates atoms and then gives up would fail on the count.
  for (unsigned code = 0; code < 2700; ++code) {
    if (known.count(static_cast<TokenCode>(code)) != 0) continue;
    auto mol = NewMol();
    EXPECT_EQ(BuildSubstituentPrefix(*mol, static_cast<TokenCode>(code)), nullptr) << code;
    EXPECT_EQ(mol->AtomCount(), 0u) << code;
    ++silent;
  }
  // These are two codes far past the scanned range. They must also give null and an empty molecule
  // rather than index past a table.
  for (TokenCode code : {TokenCode{40000}, TokenCode{65535}}) {
    auto mol = NewMol();
    EXPECT_EQ(BuildSubstituentPrefix(*mol, code), nullptr) << code;
    EXPECT_EQ(mol->AtomCount(), 0u);
  }
  // This guards against a known set so large that the scan checked nothing.
  EXPECT_GT(silent, 0u);
}

// The edge cases named for the prefixes, atom by atom.
TEST(SubstituentPrefixBuilder, HalogenMethyleneNitroAzidoPhosphonoAndIsotopes) {
  for (const char* word : {"CHLORO", "CHLORIDE", "CL,"}) {
    auto mol = NewMol();
    ZQAtomBase* cl = BuildSubstituentPrefix(*mol, CodeOf(word));
    ASSERT_NE(cl, nullptr) << word;
    // Chloro is built as its parent hydride, HCl: element 17 with one implicit hydrogen, so the
    // bare group has a full valence.
    EXPECT_EQ(cl->GetAtomicNumber(), 17u);
    EXPECT_EQ(cl->GetImplicitHCount(), 1u);
    // The parser's single bond leaves no hydrogen.
    ZQIUPAC::BondAtoms(*mol, mol->NewAtom(6), cl, 1);
    EXPECT_EQ(cl->GetImplicitHCount(), 0u);
  }
  {
    auto mol = NewMol();
    // Methylene is also built as a parent hydride, CH4. With the double bond joined at 648,
    // BondAtoms takes two hydrogens from it: 4 - 2 = 2.
    ZQAtomBase* c = BuildSubstituentPrefix(*mol, Tok::METHYLENE);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetImplicitHCount(), 4u);
    ZQIUPAC::BondAtoms(*mol, mol->NewAtom(6), c, 2);
    EXPECT_EQ(c->GetImplicitHCount(), 2u);
    // The methyl is built into a molecule that already holds atoms, and it too starts as CH4. One
    // single bond leaves 4 - 1 = 3.
    ZQAtomBase* methyl = BuildSubstituentPrefix(*mol, CodeOf("CH3,"));
    ZQIUPAC::BondAtoms(*mol, mol->NewAtom(6), methyl, 1);
    EXPECT_EQ(methyl->GetImplicitHCount(), 3u);
  }
  {
    auto mol = NewMol();
    ZQAtomBase* n = BuildSubstituentPrefix(*mol, Tok::NITRO);
    ASSERT_NE(n, nullptr);
    // Before any join, nitro is HN(=O)=O: one hydrogen, which the parser's bond will take. The
    // nitrogen carries no charge and neither oxygen does, in the form with two N=O bonds rather
    // than N+ and O-.
    EXPECT_EQ(n->GetImplicitHCount(), 1u);
    unsigned doubles = 0;
    // This tallies the double bonds on the nitrogen and checks, bond by bond, that each oxygen is
    // neutral.
    for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(n->IterBonds()); bond.IsValid(); ++bond) {
      doubles += bond->GetOrder() == 2 ? 1 : 0;
      EXPECT_EQ(bond->OtherEnd(n)->GetFormalCharge(), 0);
    }
    EXPECT_EQ(doubles, 2u);
    EXPECT_EQ(n->GetFormalCharge(), 0);
  }
  {
    auto mol = NewMol();
    ZQAtomBase* p = BuildSubstituentPrefix(*mol, Tok::PHOSPHONO);
    ASSERT_NE(p, nullptr);
    // The phosphorus carries no implicit hydrogen; the acid hydrogens of phosphono sit on its two
    // OH oxygens.
    EXPECT_EQ(p->GetImplicitHCount(), 0u);
    ZQIUPAC::BondAtoms(*mol, mol->NewAtom(6), p, 1);
    // Bond orders summed after the join: P=O gives 2, the two P-OH bonds give 1 each, and the new
    // C-P bond gives 1, so 5 in all. This is a count the structure checks accept for phosphorus.
    unsigned bonds = 0;
    for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(p->IterBonds()); bond.IsValid(); ++bond)
      bonds += bond->GetOrder();
    EXPECT_EQ(bonds, 5u);
  }
  // Each isotope prefix is one hydrogen atom with its mass already set: 2 for deuterio, 1 for
  // protio, 3 for tritio. The molecule holds nothing else.
  for (const auto& [token, mass] : {std::pair{Tok::DEUTERIO, 2u}, std::pair{Tok::PROTIO, 1u}, std::pair{Tok::TRITIO, 3u}}) {
    auto mol = NewMol();
    ZQAtomBase* h = BuildSubstituentPrefix(*mol, token);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetAtomicNumber(), 1u);
    EXPECT_EQ(h->GetMass(), mass);
    EXPECT_EQ(mol->AtomCount(), 1u);
  }
}

// Azido as the charge-separated N-=N+=NH, the NH returned and created last.
TEST(SubstituentPrefixBuilder, AzidoIsChargeSeparated) {
  auto mol = NewMol();
  ZQAtomBase* n = BuildSubstituentPrefix(*mol, Tok::AZIDO);
  ASSERT_NE(n, nullptr);
  // Azido is built as three atoms and no more, with the returned NH last of them.
  ASSERT_EQ(mol->AtomCount(), 3u);
  EXPECT_EQ(n->GetImplicitHCount(), 1u);
  EXPECT_EQ(n->GetFormalCharge(), 0);
  // The NH end has only one neighbour, so its first bond leads to the middle nitrogen, which must
  // carry +1.
  ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(n->IterBonds());
  ASSERT_TRUE(bond.IsValid());
  ZQAtomBase* middle = bond->OtherEnd(n);
  EXPECT_EQ(middle->GetFormalCharge(), 1);
  // The sum of all formal charges must be zero. With the returned NH at 0 and the middle at +1,
  // the far nitrogen is left at -1.
  int charges = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom)
    charges += atom->GetFormalCharge();
  EXPECT_EQ(charges, 0);
}

// Every atom (element, hydrogens, charge, mass, locant code) and bond (ends
// by creation index, order, mark) of the molecule in creation order.
std::string MoleculeText(const ZQMolBase& mol) {
  // The atoms are written in creation order, each as element, H count, charge, mass and int type.
  // The bonds follow in the molecule's own bond order. Two molecules only give the same text when
  // they were built in the same order, not merely to the same structure.
  std::string text;
  // The list holds the creation position of each atom, so that bonds can name their ends by index.
  std::vector<const ZQAtomBase*> order;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) {
    order.push_back(&*atom);
    text += std::to_string(atom->GetAtomicNumber()) + "H" + std::to_string(atom->GetImplicitHCount()) + "c" +
            std::to_string(atom->GetFormalCharge()) + "m" + std::to_string(atom->GetMass()) + "#" +
            std::to_string(atom->GetIntType()) + " ";
  }
  // Returns an atom's position in creation order, found by a linear search.
  const auto index = [&order](const ZQAtomBase* atom) {
    return std::to_string(std::find(order.begin(), order.end(), atom) - order.begin());
  };
  for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(mol.IterBonds()); bond.IsValid(); ++bond) {
    // Aromatic bonds are written with ':' and the others with their order, so a Kekulé ring and an
    // aromatic ring give different texts. For example, a double bond from atom 0 to atom 1 reads
    // '; 021'.
    text += "; " + index(bond->GetBeginAtom()) + (bond->IsAromatic() ? ":" : std::to_string(bond->GetOrder())) +
            index(bond->GetEndAtom());
  }
  return text;
}

// This helper creates an atom with its hydrogen count set by hand, before any join. BondAtoms then
// lowers that count as bonds are made, which is why the counts passed here are those of the
// unjoined atom.
ZQAtomBase* NewAtom(ZQMolBase& mol, unsigned element, unsigned hydrogens) {
  ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetImplicitHCount(hydrogens);
  return atom;
}

// The groups with a ring or chain are the molecules that the chain and ring
// builders and the joins of their substituents make, atom for atom and bond
// for bond: the counts shown are those after the joins.
TEST(SubstituentPrefixBuilder, RingAndChainGroupsAreTheBuildersAndTheirJoins) {
  using ZQIUPAC::BondAtoms;
  // The first molecule comes from the prefix builder and the second is assembled from the
  // lower-level builders, and their full texts must agree. An ASSERT inside the lambda only leaves
  // the lambda, so one failed word does not stop the rest.
  const auto same = [](const char* word, auto&& assemble) {
    auto built = NewMol();
    ASSERT_NE(BuildSubstituentPrefix(*built, CodeOf(word)), nullptr) << word;
    auto assembled = NewMol();
    assemble(*assembled);
    EXPECT_EQ(MoleculeText(*built), MoleculeText(*assembled)) << word;
  };
  // Phenyl is exactly the Kekulé benzene builder's molecule; the builder's returned atom plays no
  // part, since the whole molecule is compared.
  same("PH,", [](ZQMolBase& mol) { ZQIUPAC::BuildKekuleBenzene(mol); });
  same("BENZ", [](ZQMolBase& mol) {
    ZQAtomBase* ring = ZQIUPAC::BuildKekuleBenzene(mol);
    // The methyl carbon starts with four hydrogens and loses one to the single bond, giving the
    // CH3 of [99CH3] on the ring.
    BondAtoms(mol, NewAtom(mol, 6, 4), ring, 1);
  });
  same("CUMENYL", [](ZQMolBase& mol) {
    // The creation order has to match the prefix builder's: alpha carbon, ring, then the two
    // methyls. Alpha starts at 4 hydrogens and three single joins leave it at 1. Each methyl goes
    // from 4 to 3.
    ZQAtomBase* alpha = NewAtom(mol, 6, 4);
    ZQAtomBase* ring = ZQIUPAC::BuildKekuleBenzene(mol);
    ZQAtomBase* methyl1 = NewAtom(mol, 6, 4);
    ZQAtomBase* methyl2 = NewAtom(mol, 6, 4);
    BondAtoms(mol, ring, alpha, 1);
    BondAtoms(mol, methyl1, alpha, 1);
    BondAtoms(mol, methyl2, alpha, 1);
  });
  same("PICRYL", [](ZQMolBase& mol) {
    std::unique_ptr<ParseFragment> ring = ZQIUPAC::BuildBenzeneRing(mol, 0);
    // Ring atoms are indexed from 0, so locants 2, 4 and 6 are atoms[1], atoms[3] and atoms[5].
    // Each nitro is made by the prefix builder itself, so picryl has to nest the nitro build in
    // this same order.
    for (unsigned n : {2u, 4u, 6u}) BondAtoms(mol, BuildSubstituentPrefix(mol, Tok::NITRO), ring->atoms[n - 1], 1);
  });
  // Cetyl is the sixteen-carbon chain builder's molecule, with no join of its own.
  same("CETYL", [](ZQMolBase& mol) { ZQIUPAC::BuildCarbonChain(mol, 16, false); });
  same("CHRYSANTHEMYL", [](ZQMolBase& mol) {
    std::unique_ptr<ParseFragment> ring = ZQIUPAC::BuildCycloalkane(mol, 3);
    // Hydrogens before the joins: a and b start at 4 and become the gem-dimethyl CH3 groups on
    // ring atom 3, and g starts at 4 and becomes the CH3 on ring atom 1. c starts at 2 and drops
    // to 1 after its join to ring atom 2.
    ZQAtomBase* a = NewAtom(mol, 6, 4);
    ZQAtomBase* b = NewAtom(mol, 6, 4);
    ZQAtomBase* c = NewAtom(mol, 6, 2);
    ZQAtomBase* d = NewAtom(mol, 6, 0);
    ZQAtomBase* e = NewAtom(mol, 6, 3);
    ZQAtomBase* f = NewAtom(mol, 6, 3);
    ZQAtomBase* g = NewAtom(mol, 6, 4);
    BondAtoms(mol, a, ring->atoms[2], 1);
    BondAtoms(mol, b, ring->atoms[2], 1);
    BondAtoms(mol, c, ring->atoms[1], 1);
    // The isobutenyl bonds use NewBond rather than BondAtoms, so the hydrogen counts already set
    // on c, d, e and f stay as given: d keeps 0, and e and f keep 3.
    mol.NewBond(c, d, 2);
    mol.NewBond(e, d, 1);
    mol.NewBond(f, d, 1);
    BondAtoms(mol, g, ring->atoms[0], 1);
  });
}

// A parent that the dispatch installs for these tests: a chain of six atoms
// with the nitrogen of a seventh in the first special slot.
std::unique_ptr<ParseFragment> SixChain(ZQMolBase& mol, TokenCode) {
  // The fake parent ignores the token it is handed and returns the same chain for every word. Each
  // carbon's int type is its locant, 1 to 6, so the test can read back which slot the prefix
  // builder returned.
  auto fragment = std::make_unique<ParseFragment>(6);
  for (unsigned i = 0; i < 6; ++i) {
    fragment->atoms[i] = mol.NewAtom(6);
    fragment->atoms[i]->SetIntType(static_cast<int>(i + 1));
  }
  // The seventh atom is why each delegated word expects seven atoms, a count that shows the prefix
  // builder adds none of its own.
  fragment->nitrogenAtom = mol.NewAtom(7);
  return fragment;
}

// This stands for a parent dispatch that has nothing to give for any token.
std::unique_ptr<ParseFragment> NoParent(ZQMolBase&, TokenCode) { return nullptr; }

class PrefixParentDelegation : public ::testing::Test {
 protected:
  // Clearing the installed parent builder after each test keeps the fake chain out of later tests,
  // even when an assertion has failed part way through.
  void TearDown() override { ZQIUPAC::SetParentFragmentBuilder(nullptr); }
};

// The words handed to the parent dispatch take the slot their row names; a
// parent builder that gives no fragment leaves the prefix without an atom
// and the molecule empty.
TEST_F(PrefixParentDelegation, SlotsOfTheParentAndNoParent) {
  ZQIUPAC::SetParentFragmentBuilder(SixChain);
  const std::pair<const char*, int> slots[] = {{"ALLYL", 1},         {"STEARYL", 1},        {"PIPERIDINO", 1},
                                               {"1-FORMAZANO", 1},   {"FORMAZAN-1-YL", 1}, {"FORMAZAN-3-YL", 3},
                                               {"FORMAZANYL", 3},    {"5-FORMAZANO", 5},   {"FORMAZAN-5-YL", 5}};
  // For each word, the returned atom's int type must equal the slot its row names. For example,
  // FORMAZAN-3-YL returns the chain atom tagged 3.
  for (const auto& [word, slot] : slots) {
    auto mol = NewMol();
    ZQAtomBase* atom = BuildSubstituentPrefix(*mol, CodeOf(word));
    ASSERT_NE(atom, nullptr) << word;
    EXPECT_EQ(atom->GetIntType(), slot) << word;
    EXPECT_EQ(mol->AtomCount(), 7u) << word;
  }
  // With no parent available, every delegated word gives null and leaves the molecule empty, so
  // nothing is added before the parent is asked for.
  ZQIUPAC::SetParentFragmentBuilder(NoParent);
  for (const char* word : kParentWords) {
    auto mol = NewMol();
    EXPECT_EQ(BuildSubstituentPrefix(*mol, CodeOf(word)), nullptr) << word;
    EXPECT_EQ(mol->AtomCount(), 0u) << word;
  }
}

// The words taken from a ring system of the named ring-system dispatch, with
// the ring atom they return marked.
TEST(SubstituentPrefixBuilder, GroupsOfNamedRingSystems) {
  const PrefixCase cases[] = {
      {"2-CUMENYL", "CC(C)c1[99cH]cccc1"},
      {"3-CUMENYL", "CC(C)c1c[99cH]ccc1"},
      {"4-CUMENYL", "CC(C)c1cc[99cH]cc1"},
      {"MESITYL", "Cc1[99cH]c(C)cc(C)c1"},
      {"BENZIDINO", "[99NH2]c1ccc(cc1)-c1ccc(N)cc1"},
      {"THIOMORPHOLINO", "C1CSCC[99NH]1"},
      {"THIAMORPHOLINO", "C1CSCC[99NH]1"},
      {"SELENOMORPHOLINO", "C1C[Se]CC[99NH]1"},
      {"TELLUROMORPHOLINO", "C1C[Te]CC[99NH]1"},
  };
  for (const PrefixCase& c : cases) {
    auto mol = NewMol();
    ZQAtomBase* atom = BuildSubstituentPrefix(*mol, CodeOf(c.word));
    ASSERT_NE(atom, nullptr) << c.word;
    // The same marked-key comparison as for the builder's own groups, here applied to the ring
    // atom that the ring-system dispatch returns.
    EXPECT_EQ(MarkedKey(*mol, atom), ConstitutionKeyOfSmiles(c.smiles)) << c.word;
  }
  // 3-Cumenyl returns ring atom 3.
  auto mol = NewMol();
  // The locant is held in bits 8 to 15 of the int type, the same field the picryl test reads:
  // 0x7F000300 >> 8 & 0xFF gives 3.
  EXPECT_EQ(BuildSubstituentPrefix(*mol, CodeOf("3-CUMENYL"))->GetIntType(), 0x7F000300);
}

// Picryl: C1 with one hydrogen returned, nitro groups on 2, 4 and 6.
TEST(SubstituentPrefixBuilder, PicrylCarriesThreeNitroGroups) {
  auto mol = NewMol();
  ZQAtomBase* c1 = BuildSubstituentPrefix(*mol, Tok::PICRYL);
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->GetIntType(), 0x7F000100);
  // C1 keeps one hydrogen, so the returned atom still has room for the bond of its attachment.
  EXPECT_EQ(c1->GetImplicitHCount(), 1u);
  std::set<int> nitro_on;
  // The loop visits only the nitrogens. Each nitro nitrogen that started with one hydrogen (see
  // the nitro check above) must be left with none once it is bonded to the ring.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom) {
    if (atom->GetAtomicNumber() != 7) continue;
    EXPECT_EQ(atom->GetImplicitHCount(), 0u);
    for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(atom->IterBonds()); bond.IsValid(); ++bond) {
      // The shift binds tighter than the mask, so this takes bits 8 to 15 of the ring carbon's int
      // type: 0x7F000400 gives locant 4.
      if (bond->OtherEnd(&*atom)->GetAtomicNumber() == 6) nitro_on.insert(bond->OtherEnd(&*atom)->GetIntType() >> 8 & 0xFF);
    }
  }
  // A set is compared, so it checks which carbons carry nitro, not how many times each was seen.
  EXPECT_EQ(nitro_on, (std::set<int>{2, 4, 6}));
}

}  // namespace
