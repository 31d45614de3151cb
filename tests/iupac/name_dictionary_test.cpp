/*
 * Tests the compiled name dictionaries PartName, ComponentName and FunGrpName and the lookups over
 * them. Each table is an array of records sorted by the byte order of a SMILES key and closed by a
 * record with a null key. Records sharing a key form a run. A lookup takes the first record of the
 * run whose style condition holds under the given StylePreset and copies its name and flags into
 * the caller's entry or group. When nothing holds, the entry or group is left untouched. Keys must
 * come back unchanged through the canonical writer the naming uses, and a summary of each key's
 * atoms read from its text must match its parsed atoms and pass that table's MayMatch check.
 */
#include "iupac/name_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/bond_walk.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "platform/standard_streams.h"

namespace {

using namespace ZQIUPAC;

// Every FunGrpName name in table order.
const char* const kFunGrpNamesInOrder[] = {
    "borylidyne", "boranylidyne", "phenacylidyne", "neopentylidyne", "tetrahydrofurfurylidyne",
    "allylidyne", "allylidyne", "cinnamylidyne", "homovanillylidyne", "homoveratrylidyne",
    "phenethylidyne", "vanillylidyne", "veratrylidyne", "p-anisylidyne", "m-anisylidyne",
    "benzenyl", "(phenylmethylidyne)", "(phenylmethylidyne)", "benzylidyne", "salicylidyne",
    "o-anisylidyne", "2-furfurylidyne", "2-thenylidyne", "3-furfurylidyne", "3-thenylidyne",
    "nitrilo", "nitrido", "nitrilo", "nitrilo", "azanylidyne", "phosphinidyne", "phosphinidyne",
    "phosphanylidyne", "arsinidyne", "arsinidyne", "arsanylidyne", "bismuthylidyne",
    "bismuthylidyne", "bismuthanylidyne", "methanidylidyne", "germanylidyne", "germylidyne",
    "oxidaniumylidyne", "oxoniumylidyne", "plumbanylidyne", "plumbylidyne", "sulfaniumylidyne",
    "sulfoniumylidyne", "stibylidyne", "stibylidyne", "stibanylidyne", "silanylidyne", "silylidyne",
    "stannanylidyne", "stannylidyne", "[(E)-styryl]", "[(E)-styryl]", "[(Z)-styryl]",
    "[(Z)-styryl]", "borylene", "borylene", "boranylidene", "methylene", "methylene", "methylene",
    "methylene", "methylidene", "isopropylidene", "isopropylidene", "(diphenylmethylene)",
    "(diphenylmethylidene)", "benzhydrylidene", "tetrahydrofurylidene", "phthalidylidene",
    "vinylidene", "vinylidene", "styrylidene", "acetonylidene", "phenacylidene", "neopentylidene",
    "tetrahydrofurfurylidene", "allylidene", "allylidene", "cinnamylidene", "homovanillylidene",
    "homoveratrylidene", "phenethylidene", "vanillylidene", "veratrylidene", "p-anisylidene",
    "piperonylidene", "m-anisylidene", "benzal", "(phenylmethylene)", "(phenylmethylidene)",
    "benzylidene", "salicylidene", "o-anisylidene", "2-furfurylidene", "2-thenylidene",
    "3-furfurylidene", "3-thenylidene", "azanylidene", "imino", "diazo", "aci-nitro", "aci-nitro",
    "(hydroxy(oxido)azaniumylidene)", "hydrazono", "hydrazono", "diazanylidene", "hydrazinylidene",
    "semicarbazono", "hydroximino", "hydroxyimino", "phenylimino", "keto", "oxidanylidene", "oxo",
    "phosphinidene", "phosphinidene", "phosphanylidene", "thioxo", "thioxo", "sulfanylidene",
    "sulfonyl", "sulfinyl", "arsinidenio", "arsinidenio", "arsaniumylidene", "arsinidene",
    "arsinidene", "arsanylidene", "bismuthylene", "bismuthylene", "bismuthanylidene",
    "methanidylidene", "germylene", "germylene", "germanylidene", "germylidene", "aci-nitro",
    "aci-nitro", "diazo", "amidylidene", "azanidylidene", "iminio", "iminio", "azaniumylidene",
    "oxidaniumylidene", "oxoniumylidene", "phosphinidenio", "plumbanylidene", "plumbylidene",
    "sulfaniumylidene", "sulfoniumylidene", "stibylene", "stibylene", "stibanylidene", "selenoxo",
    "selenoxo", "selanylidene", "selenonyl", "seleninyl", "silylene", "silylene", "silanylidene",
    "silylidene", "stannanylidene", "stannylidene", "telluroxo", "telluroxo", "tellanylidene",
    "telluronyl", "tellurinyl", "boryl ", "boryl ", "boranyl", "dihydroxyboranyl", "borono",
    "bromanyl", "bromo", "perbromyl", "bromyl", "bromosyl", "thiobromosyl", "selenobromosyl",
    "tellurobromosyl", "methyl", "ethynyl", "cyano", "oxidocyano", "oxycyano", "oxidocyano",
    "oxycyano", "isopropenyl", "isopropenyl", "1-methylethenyl", "bromocarbonimidoyl",
    "bromocarbonimidoyl", "carbonobromidimidoyl", "chlorocarbonimidoyl", "chlorocarbonimidoyl",
    "carbonochloridimidoyl", "fluorocarbonimidoyl", "fluorocarbonimidoyl", "carbonofluorimidoyl",
    "iodocarbonimidoyl", "iodocarbonimidoyl", "carbonimidiodidoyl", "amidino", "carbamimidoyl",
    "hydrazinecarboximidoyl", "benzimidoyl", "carbamohydrazonoyl", "formazanyl", "formazan-3-yl",
    "(dihydroxycarbonimidoyl)", "bromocarbonyl", "bromocarbonyl", "(bromocarbonyl)",
    "carbonobromidoyl", "ethanoyl", "acetyl", "propioloyl", "propioloyl", "carbonocyanidoyl",
    "methacryloyl", "methacryloyl", "atropoyl", "pyruvoyl", "pyruvoyl", "mesoxalo",
    "[carboxy(oxo)acetyl]", "[amino(oxo)acetyl]", "oxamoyl", "(carboxycarbonyl)", "carboxycarbonyl",
    "oxalo", "methoxalyl", "ethoxalyl", "pivaloyl", "isobutyryl", "alanyl", "lactoyl",
    "hydratropoyl", "glyceroyl", "tropoyl", "thyroxyl", "tyrosyl", "thyronyl", "phenylalanyl",
    "benziloyl", "mandeloyl", "pyroglutamoyl", "pipecoloyl", "prolyl", "hygroyl", "nipecotoyl",
    "isonipecotoyl", "acryloyl", "acryloyl", "caffeoyl", "feruloyl", "cinnamoyl", "glyoxyloyl",
    "oxaldehydoyl", "propionyl", "propionyl", "acetoacetyl", "oxalaceto", "isovaleryl", "butyryl",
    "butyryl", "valeryl", "caproyl", "enanthyl", "caprylyl", "pelargonyl", "capryl", "lauroyl",
    "stearoyl", "hydrocinnamoyl", "glycyl", "sarcosyl", "hydantoyl", "hippuroyl", "glycoloyl",
    "homovanilloyl", "homoveratroyl", "chlorocarbonyl", "chlorocarbonyl", "(chlorocarbonyl)",
    "carbonochloridoyl", "fluorocarbonyl", "fluorocarbonyl", "(fluorocarbonyl)",
    "carbonofluoridoyl", "iodocarbonyl", "iodocarbonyl", "(iodocarbonyl)", "carboniodidoyl",
    "(aminocarbonyl)", "aminocarbonyl", "carbamoyl", "carbonisocyanatidoyl",
    "carbonisothiocyanatidoyl", "carbonisoselenocyanatidoyl", "carbonisotellurocyanatidoyl",
    "diazenecarbonyl", "carbonazidoyl", "methylcarbamoyl", "allophanoyl", "ethylcarbamoyl",
    "carbazoyl", "(hydrazinocarbonyl)", "aminocarbamoyl", "hydrazinecarbonyl", "carboxy",
    "carbomethoxy", "(methoxycarbonyl)", "methoxycarbonyl", "carbethoxy", "(ethoxycarbonyl)",
    "ethoxycarbonyl", "carbobenzoxy", "benzyloxycarbonyl", "phenylmethoxycarbonyl",
    "carbonoperoxoyl", "carbophenoxy", "thiocarboxy", "carbonisocyanidoyl", "carboxylato",
    "thiocarboxylato", "selenocarboxylato", "selenocarboxy", "tellurocarboxylato", "tellurocarboxy",
    "galloyl", "syringoyl", "gentisoyl", "protocatechuoyl", "isovanilloyl", "vanilloyl",
    "veratroyl", "p-toluoyl", "cumoyl", "p-anisoyl", "piperonyloyl", "2-naphthoyl", "quinaldoyl",
    "m-toluoyl", "m-anisoyl", "o-veratroyl", "1-naphthoyl", "phenylcarbonyl", "benzoyl",
    "o-toluoyl", "anthraniloyl", "salicyloyl", "o-anisoyl", "picolinoyl", "nicotinoyl", "2-furoyl",
    "2-furoyl", "2-thenoyl", "cinchoninoyl", "isonicotinoyl", "3-furoyl", "3-furoyl", "3-thenoyl",
    "pyrazinoyl", "bromocarbonothioyl", "bromothiocarbonyl", "carbonobromidothioyl",
    "chlorocarbonothioyl", "chlorothiocarbonyl", "carbonochloridothioyl", "fluorocarbonothioyl",
    "fluorothiocarbonyl", "carbonofluoridothioyl", "iodocarbonothioyl", "iodothiocarbonyl",
    "carboniodidothioyl", "thiocarbamoyl", "thiocarbamoyl", "carbamothioyl", "thiocarboxy",
    "dithiocarboxy", "thiocarboxylato", "benzenecarbonothioyl", "bromocarbonoselenoyl",
    "bromoselenocarbonyl", "carbonobromidoselenoyl", "chlorocarbonoselenoyl",
    "chloroselenocarbonyl", "carbonochloridoselenoyl", "fluorocarbonoselenoyl",
    "fluoroselenocarbonyl", "carbonofluoridoselenoyl", "iodocarbonoselenoyl", "iodoselenocarbonyl",
    "carboniodidoselenoyl", "selenocarbamoyl", "selenocarbamoyl", "carbamoselenoyl",
    "selenocarboxy", "selenocarboxylato", "diselenocarboxy", "benzenecarbonoselenoyl",
    "bromocarbonotelluroyl", "bromotellurocarbonyl", "carbonobromidotelluroyl",
    "chlorocarbonotelluroyl", "chlorotellurocarbonyl", "carbonochloridotelluroyl",
    "fluorocarbonotelluroyl", "fluorotellurocarbonyl", "carbonofluoridotelluroyl",
    "iodocarbonotelluroyl", "iodotellurocarbonyl", "carboniodidotelluroyl", "tellurocarbamoyl",
    "tellurocarbamoyl", "carbamotelluroyl", "tellurocarboxy", "tellurocarboxylato",
    "ditellurocarboxy", "benzenecarbonotelluroyl", "tert-butyl", "thexyl", "tert-amyl", "cumyl",
    "1-bromoethyl", "isopropyl", "isopropyl", "isopropyl", "sec-butyl", "1-chloroethyl",
    "1-fluoroethyl", "1-hydroxy-ethyl", "1-hydroxyethyl", "trichloromethyl", "trifluoromethyl",
    "(triphenylmethyl)", "(triphenylmethyl)", "trityl", "desyl", "(diphenylmethyl)",
    "(diphenylmethyl)", "benzhydryl", "[(E)-cinnamyl]", "[(Z)-cinnamyl]", "1-adamantyl", "4-bornyl",
    "1-norbornyl", "7-norbornyl", "cyclopropyl", "3-bornyl", "2-bornyl", "2-norbornyl",
    "cyclopentyl", "cyclohexyl", "tetrahydrofuryl", "phthalidyl", "vinyl", "vinyl", "vinyl",
    "styryl", "styryl", "formimidoyl", "iminomethyl", "iminomethyl", "iminomethyl", "methanimidoyl",
    "formohydrazonoyl", "hydrazonomethyl", "hydrazonomethyl", "methanehydrazonoyl", "methanoyl",
    "formyl", "thioformyl", "thioformyl", "thioformyl", "methanethioyl", "selenoformyl",
    "selenoformyl", "selenoformyl", "methaneselenoyl", "telluroformyl", "telluroformyl",
    "telluroformyl", "methanetelluroyl", "bromomethyl", "ethyl", "propargyl", "acetonyl",
    "carboxymethyl", "phenacyl", "neopentyl", "neophyl", "isobutyl", "glyceryl",
    "tetrahydrofurfuryl", "glycidyl", "allyl", "allyl", "allyl", "cinnamyl", "2-bromoethyl",
    "propyl", "2-cyanoethyl", "2-carboxyethyl", "isoamyl", "isopentyl", "butyl", "isohexyl", "amyl",
    "pentyl", "hexyl", "heptyl", "octyl", "decyl", "lauryl", "dodecyl", "myristyl", "cetyl",
    "hexadecyl", "stearyl", "octadecyl", "arachyl", "behenyl", "lignoceryl", "montanyl", "melissyl",
    "2-chloro-ethyl", "2-chloroethyl", "2-dimethylaminoethyl", "2-diethylaminoethyl",
    "2-hydroxy-ethyl", "2-hydroxyethyl", "2-methoxy-ethyl", "2-methoxyethyl", "2-ethoxy-ethyl",
    "2-ethoxyethyl", "homovanillyl", "homoveratryl", "homopiperonyl", "phenethyl", "chloromethyl",
    "aminomethyl", "dimethylaminomethyl", "methylol", "hydroxymethyl", "methoxymethyl",
    "ethoxymethyl", "protocatechuyl", "vanillyl", "veratryl", "p-anisyl", "piperonyl", "m-anisyl",
    "o-veratryl", "(phenylmethyl)", "(phenylmethyl)", "benzyl", "salicyl", "o-anisyl", "2-furfuryl",
    "2-thenyl", "3-furfuryl", "3-thenyl", "chloranyl", "chloro", "perchloryl", "chloryl",
    "chlorosyl", "thiochlorosyl", "selenochlorosyl", "tellurochlorosyl", "fluoranyl", "fluoro",
    "perfluoryl", "fluoryl", "fluorosyl", "thiofluorosyl", "selenofluorosyl", "tellurofluorosyl",
    "iodanyl", "iodo", "periodyl", "iodyl", "iodosyl", "thioiodosyl", "selenoiodosyl",
    "telluroiodosyl", "azanyl", "amino", "azono", "azonato", "nitro", "trithioazono",
    "trithioazonato", "dimethylamino", "dimethylamino", "diethylamino", "diethylamino",
    "bis(2-chloroethyl)amino", "citraconimido", "citraconimido", "maleimido", "maleimido",
    "succinimido", "succinimido", "glutarimido", "phthalimido", "ethylenimino", "1-aziridinyl",
    "aziridin-1-yl", "pyrrolidino", "1-pyrrolidinyl", "pyrrolidin-1-yl", "piperidino",
    "1-piperidyl", "morpholino", "4-morpholinyl", "morpholin-4-yl", "thiomorpholino",
    "thiomorpholin-4-yl", "selenomorpholino", "telluromorpholino", "guanidino", "guanidino",
    "3-isoureido", "3-isothioureido", "3-isoselenoureido", "3-isotelluroureido", "isocyanato",
    "isothiocyanato", "isoselenocyanato", "isotellurocyanato", "diazenyl", "azido", "1-formazano",
    "formazan-1-yl", "phenylazo", "phenylazo", "phenyldiazenyl", "nitroso", "thionitroso", "azido",
    "selenonitroso", "telluronitroso", "methylamino", "methylamino", "guanidino", "guanidino",
    "carbamimidamido", "1-isoureido", "1-isothioureido", "1-isoselenoureido", "1-isotelluroureido",
    "acetylamino", "acetylamino", "acetamido", "methacrylamido", "pyruvamido", "lactamido",
    "acrylamido", "cinnamamido", "propionamido", "propionylamino", "propionylamino", "butyramido",
    "palmitamido", "stearamido", "ureido", "ureido", "(aminocarbonyl)amino",
    "benzyloxycarbonylamino", "phenylmethoxycarbonylamino", "benzoylamino", "benzoylamino",
    "benzamido", "picolinamido", "nicotinamido", "isonicotinamido", "thioureido", "selenoureido",
    "telluroureido", "formimidamido", "methanimidamido", "formylamino", "formylamino", "formamido",
    "ethylamino", "ethylamino", "propylamino", "propylamino", "butylamino", "butylamino",
    "hydrazino", "hydrazino", "hydrazino", "diazanyl", "hydrazinyl", "nitroamino", "nitroamino",
    "nitramido", "5-formazano", "formazan-5-yl", "semicarbazido", "methylsulfonylamino",
    "methanesulfonamido", "phenylsulfonylamino", "benzenesulfonamido", "methylsulfinylamino",
    "methanesulfinamido", "phenylsulfinylamino", "benzenesulfinamido", "nitramido", "mesidino",
    "pseudocumidino", "p-toluidino", "cumidino", "p-anisidino", "p-phenetidino", "benzidino",
    "m-toluidino", "m-anisidino", "m-phenetidino", "phenylazanyl", "anilino", "o-toluidino",
    "o-anisidino", "o-phenetidino", "oxidanyl", "hydroxy", "methoxy", "cyanato", "acetoxy",
    "acetoxy", "acetyloxy", "tert-butoxy", "tert-butoxy", "tert-butoxy", "(2-methylpropan-2-yl)oxy",
    "isopropoxy", "isopropoxy", "sec-butoxy", "sec-butoxy", "ethoxy", "isobutoxy", "isobutoxy",
    "glycidoxy", "propoxy", "isoamoxy", "butoxy", "amoxy", "benzoxy", "benzyloxy", "benzyloxy",
    "phenylmethoxy", "dioxidanyl", "hydroperoxy", "trioxidanyl", "phosphato", "phosphito",
    "methylsulfonyloxy", "sulfoxy", "sulfato", "sulfito", "fulminato", "phenoxy", "phosphino",
    "phosphino", "phosphanyl", "phosphono", "dimethoxyphosphoryl", "diethoxyphosphoryl",
    "phosphonato", "phospho", "trithiophosphono", "trithiophosphonato", "phosphoroso",
    "thiophosphoroso", "selenophosphoroso", "tellurophosphoroso", "diphosphanyl", "mercapto",
    "mercapto", "mercapto", "mercapto", "sulfanyl", "mesyl", "methylsulfonyl", "triflyl", "esyl",
    "tauryl", "fluorosulfonyl", "sulfamoyl", "aminosulfamoyl", "hydrazinesulfonyl", "sulfo",
    "sulfonato", "dansyl", "brosyl", "tosyl", "p-tolylsulfonyl", "p-tolylsulfonyl",
    "(4-methylphenyl)sulfonyl", "sulfanilyl", "nosyl", "nosyl", "naphthionyl", "besyl",
    "phenylsulfonyl", "benzenesulfonyl", "hydrosulfonyl", "sulfinamoyl", "aminosulfinamoyl",
    "hydrazinesulfinyl", "sulfino", "sulfinato", "phenylsulfinyl", "benzenesulfinyl", "sulfo",
    "sulfino", "hydrosulfinyl", "(methylthio)", "(methylthio)", "methylsulfanyl", "thiocyanato",
    "(ethylthio)", "(ethylthio)", "ethylsulfanyl", "(benzylthio)", "(phenylmethylthio)",
    "(phenylmethylsulfanyl)", "benzylsulfanyl", "sulfeno", "disulfanyl", "trisulfanyl", "sulfenato",
    "(phenylthio)", "(phenylthio)", "phenylsulfanyl", "arsino", "arsino", "arsanyl", "arsinimyl",
    "arsinyl", "arsinyl", "arsinoyl", "arsinothioyl", "arsonio", "arsonio", "arsaniumyl",
    "diarsanyl", "arsono", "arsonato", "arso", "trithioarsono", "trithioarsonato", "cacodyl",
    "arsenoso", "arsoroso", "thioarsoroso", "selenoarsoroso", "telluroarsoroso", "astato", "astato",
    "astatanyl", "astatyl", "astatyl", "bismuthino", "bismuthino", "bismuthanyl", "bismuthonio",
    "bismuthonio", "bromaniumyl", "bromonio", "methanidyl", "chloraniumyl", "chloronio",
    "fluoraniumyl", "fluoronio", "germanyl", "germyl", "iodaniumyl", "iodonio", "nitro", "diazonio",
    "isocyano", "nitro", "imidyl", "amidyl", "azanidyl", "azinoyl", "ammonio", "ammonio",
    "azaniumyl", "oxidanidyl", "oxido", "oxidaniumyl", "oxonio", "phospho", "phosphono",
    "phosphonato", "phosphinimyl", "phosphinyl", "phosphinoyl", "phosphinothioyl",
    "phosphinoselenoyl", "phosphinotelluroyl", "phosphonio", "phosphonio", "phosphaniumyl",
    "plumbanyl", "plumbyl", "sulfo", "sulfonato", "sulfino", "sulfinato", "sulfanidyl", "sulfido",
    "sulfonato", "sulfinato", "sulfenato", "sulfonio", "sulfaniumyl", "stibyl", "stibino",
    "stibanyl", "stibinoyl", "stibonio", "stibonio", "stibaniumyl", "distibanyl", "stibono",
    "stibonato", "trithiostibono", "trithiostibonato", "selanidyl", "selenido", "selenonio",
    "selaniumyl", "hydroseleno", "selenyl", "selanyl", "hydroselenonyl", "hydroseleninyl",
    "selenono", "selenino", "selenocyanato", "seleneno", "seleneno", "diselanyl", "disilanyl",
    "silanyl", "silyl", "stannanyl", "stannyl", "telluranidyl", "tellurido", "tellaniumyl",
    "telluronio", "hydrotelluro", "telluryl", "tellanyl", "hydrotelluronyl", "hydrotellurinyl",
    "tellurono", "tellurino", "tellurocyanato", "tellureno", "ditellanyl", "mesityl", "picryl",
    "picryl", "1H-indol-3-yl", "(3,4,5-trimethoxyphenyl)", "asaryl", "(2,5-dimethoxyphenyl)",
    "(3,4-dichlorophenyl)", "(3,4-dimethoxyphenyl)", "(4-bromophenyl)", "p-tolyl", "p-tolyl",
    "p-cumenyl", "(4-chlorophenyl)", "(4-fluorophenyl)", "(4-iodophenyl)", "(4-aminophenyl)",
    "(4-nitrophenyl)", "(4-dimethylaminophenyl)", "(4-hydroxyphenyl)", "(4-methoxyphenyl)",
    "p-phenetyl", "(4-ethoxyphenyl)", "(4-nitrophenyl)", "(2,4-dichlorophenyl)",
    "(2,4-dinitrophenyl)", "(2,4-dinitrophenyl)", "2-naphthyl", "2-naphthalenyl", "naphthalen-2-yl",
    "(3-bromophenyl)", "m-tolyl", "m-tolyl", "m-cumenyl", "[3-(trifluoromethyl)phenyl]",
    "(3-chlorophenyl)", "(3-fluorophenyl)", "(3-aminophenyl)", "(3-nitrophenyl)",
    "(3-hydroxyphenyl)", "(3-methoxyphenyl)", "m-phenetyl", "(3-ethoxyphenyl)", "(3-nitrophenyl)",
    "1-naphthyl", "1-naphthalenyl", "naphthalen-1-yl", "phenyl", "(2-bromophenyl)", "o-tolyl",
    "o-tolyl", "o-cumenyl", "(2-chlorophenyl)", "(2-fluorophenyl)", "(2-aminophenyl)",
    "(2-nitrophenyl)", "(2-hydroxyphenyl)", "(2-methoxyphenyl)", "o-phenetyl", "(2-ethoxyphenyl)",
    "(2-nitrophenyl)", "2-pyridyl", "2-pyridinyl", "pyridin-2-yl", "3-pyridyl", "3-pyridinyl",
    "pyridin-3-yl", "2-furyl", "2-furanyl", "furan-2-yl", "2-thienyl", "thiophen-2-yl", "4-pyridyl",
    "pyridin-4-yl", "4-pyrimidyl", "3-furyl", "3-furanyl", "furan-3-yl", "5-pyrimidyl",
    "2-pyrimidyl", "adenin-9-yl", "(6-aminopurin-9-yl)",
};
// The count is derived from the array, so the ordered-names test can demand exactly as many
// records as names listed.
constexpr unsigned kFunGrpNameTotal = sizeof kFunGrpNamesInOrder / sizeof kFunGrpNamesInOrder[0];

// One expected ComponentName record, with its fields in the same order as the table's.
struct ComponentRow {
  int partClass;
  int condition;
  const char* key;
  const char* name;
};

// ComponentName as it must come out of the generator: keys byte for byte.
const ComponentRow kComponentRows[] = {
    {3, 0, "Br", "hydrobromide"},       {3, 0, "Cl", "hydrochloride"},
    {3, 0, "F", "hydrofluoride"},       {3, 0, "I", "hydroiodide"},
    {3, 0, "I[IH]I", "hydrotriiodide"}, {3, 0, "O", "hydrate"},
    {0, 0, "[Ag+]", "silver"},          {0, 0, "[Al+3]", "aluminum"},
    {0, 0, "[Be+2]", "beryllium"},      {0, 0, "[Bi+3]", "bismuth"},
    {0, 0, "[Ca+2]", "calcium"},        {0, 1, "[Co+2]", "cobaltous"},
    {0, 1, "[Co+3]", "cobaltic"},       {0, 1, "[Cr+2]", "chromous"},
    {0, 1, "[Cr+3]", "chromic"},        {0, 1, "[Cr+6]", "chromyl"},
    {0, 0, "[Cs+]", "cesium"},          {0, 3, "[Cu+2]", "cupric"},
    {0, 0, "[Cu+2]", "copper"},         {0, 1, "[Cu+]", "cuprous"},
    {0, 1, "[Fe+2]", "ferrous"},        {0, 1, "[Fe+3]", "ferric"},
    {0, 0, "[Ga+3]", "gallium"},        {0, 1, "[Hg+2]", "mercuric"},
    {0, 1, "[Hg+]", "mercurous"},       {0, 0, "[K+]", "potassium"},
    {0, 0, "[Li+]", "lithium"},         {0, 0, "[Mg+2]", "magnesium"},
    {0, 1, "[Mn+2]", "manganous"},      {0, 1, "[Mn+3]", "manganic"},
    {0, 1, "[Mn+4]", "manganyl"},       {0, 0, "[Na+]", "sodium"},
    {0, 1, "[Ni+2]", "nickelous"},      {0, 1, "[Ni+3]", "nickelic"},
    {0, 1, "[Pb+2]", "plumbous"},       {0, 1, "[Pb+4]", "plumbic"},
    {0, 1, "[Sn+2]", "stannous"},       {0, 1, "[Sn+4]", "stannic"},
    {0, 0, "[Sr+2]", "strontium"},      {0, 0, "[Zn+2]", "zinc"},
};

// The canonical SMILES of a structure as the naming writes it, under the
// given options (0x59 with stereo, 0x41 without).
std::string NamingSmiles(const std::string& smiles, unsigned options) {
  // Ring membership and aromaticity are perceived before writing, as the naming does, so aromatic
  // rings come out in the form a table key must have. A SMILES that fails to read records a test
  // failure, and the function carries on.
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  std::string text;
  ROVeza::ZQWriteSmilesString(text, mol, options);
  return text;
}

// The name is seeded with "untouched" because a failed lookup leaves the group's name as it was. A
// miss therefore shows up as that word.
std::string Prefix(const std::string& key, const StylePreset& style) {
  GroupName group;
  group.name = "untouched";
  LookupGroupPrefixName(key, style, group);
  return group.name;
}

// The same sentinel is used for component lookups on a fresh PartEntry.
std::string Component(const std::string& key, const StylePreset& style) {
  PartEntry entry;
  entry.key = key;
  entry.name = "untouched";
  LookupComponentName(entry, style);
  return entry.name;
}

// Key order, terminator and the run-order rules of one table.
template <typename Record>
void CheckTableOrder(const char* table, const Record* records, unsigned count) {
  // The record one past count must be the null-key terminator. This checks that count covers
  // exactly the real records.
  EXPECT_EQ(records[count].key, nullptr) << table << ": no terminator after " << count << " records";
  for (unsigned i = 0; i < count; ++i) {
    // ASSERT inside a void helper returns only from the helper, so a null key ends this table's
    // check before strcmp would read it.
    ASSERT_NE(records[i].key, nullptr) << table << " record " << i;
    if (i == 0) continue;
    // strcmp compares bytes, so capitals sort before '[' and lower case. In ComponentName this
    // puts "Br", "Cl", "F", "I", "I[IH]I" and "O" ahead of "[Ag+]", and "[Cu+2]" ahead of "[Cu+]"
    // because '2' is below ']'.
    const int c = std::strcmp(records[i - 1].key, records[i].key);
    EXPECT_LE(c, 0) << table << " out of order at " << i << ": " << records[i - 1].key << " > "
                    << records[i].key;
    // Equal keys form a run, and each neighbouring pair must be an order StyleConditionsCompatible
    // accepts. For example, an always-holding 0 followed by 3 is refused, because the lookup stops
    // at the first holding record.
    if (c == 0) {
      EXPECT_TRUE(StyleConditionsCompatible(records[i - 1].condition, records[i].condition))
          << table << " style issue at key " << records[i].key << ": \"" << records[i - 1].name
          << "\" (" << records[i - 1].condition << ") before \"" << records[i].name << "\" ("
          << records[i].condition << ")";
    }
  }
}

// Every key reads back to itself through the naming's canonical writer and
// carries no tetrahedral stereo.
template <typename Record>
void CheckKeysRoundTrip(const char* table, const Record* records, unsigned count) {
  // Option 0x59 keeps stereo. A key therefore has to be the writer's own canonical text, or the
  // text the naming writes for a structure could never equal it byte for byte.
  for (unsigned i = 0; i < count; ++i) {
    const std::string key = records[i].key;
    EXPECT_EQ(key.find('@'), std::string::npos) << table << " \"" << records[i].name << "\": " << key;
    EXPECT_EQ(NamingSmiles(key, 0x59), key) << table << " \"" << records[i].name << "\"";
  }
}

// Count, order and all four fields of every record must match the listed rows exactly.
TEST(NameDictionary, ComponentNameIsTheListedTableWithUnchangedKeys) {
  const unsigned rows = sizeof kComponentRows / sizeof kComponentRows[0];
  // This is an ASSERT so that the loop never indexes past either array.
  ASSERT_EQ(ComponentNameCount, rows);
  for (unsigned i = 0; i < rows; ++i) {
    EXPECT_EQ(ComponentName[i].partClass, kComponentRows[i].partClass) << i;
    EXPECT_EQ(ComponentName[i].condition, kComponentRows[i].condition) << i;
    EXPECT_STREQ(ComponentName[i].key, kComponentRows[i].key) << i;
    EXPECT_STREQ(ComponentName[i].name, kComponentRows[i].name) << i;
  }
}

// Each of the three tables gets the same terminator, sort and run checks.
TEST(NameDictionary, TablesAreSortedWithCompatibleConditionRuns) {
  CheckTableOrder("PartName", PartName, PartNameCount);
  CheckTableOrder("ComponentName", ComponentName, ComponentNameCount);
  CheckTableOrder("FunGrpName", FunGrpName, FunGrpNameCount);
}

// All three tables run through the same writer with stereo kept.
TEST(NameDictionary, KeysRoundTripThroughTheCanonicalWriter) {
  CheckKeysRoundTrip("PartName", PartName, PartNameCount);
  CheckKeysRoundTrip("ComponentName", ComponentName, ComponentNameCount);
  CheckKeysRoundTrip("FunGrpName", FunGrpName, FunGrpNameCount);
}

// The summary of a molecule's heavy atoms, counted on the molecule.
KeyAtomSummary MoleculeSummary(const std::string& smiles) {
  // The reference summary is built from the parsed molecule, one Add per atom's atomic number, to
  // compare with what SummariseKeyAtoms reads from raw text.
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
  KeyAtomSummary summary;
  ROVeza::ZQForEachAtomOfMol(mol, [&summary](ROVeza::ZQAtomBase* atom) {
    summary.Add(atom->GetAtomicNumber());
  });
  return summary;
}

// Every key's summary read from its text is the summary of its atoms, and
// the table's check lets it through.
template <typename Record>
void CheckKeySummaries(const char* table, const Record* records, unsigned count,
                       bool (*mayMatch)(const KeyAtomSummary&)) {
  // heavy and elements must agree between the text and the atoms. The table's MayMatch must also
  // accept the key's own summary, so the check never refuses a summary that a real key has.
  for (unsigned i = 0; i < count; ++i) {
    const KeyAtomSummary text = SummariseKeyAtoms(records[i].key);
    const KeyAtomSummary atoms = MoleculeSummary(records[i].key);
    EXPECT_EQ(text.heavy, atoms.heavy) << table << ": " << records[i].key;
    EXPECT_EQ(text.elements, atoms.elements) << table << ": " << records[i].key;
    EXPECT_TRUE(mayMatch(text)) << table << ": " << records[i].key;
  }
}

// PartName and ComponentName share PartKeyMayMatch. FunGrpName keys carry a '*' and use
// GroupPrefixKeyMayMatch.
TEST(NameDictionary, KeySummariesAreTheSummariesOfTheirAtoms) {
  CheckKeySummaries("PartName", PartName, PartNameCount, PartKeyMayMatch);
  CheckKeySummaries("ComponentName", ComponentName, ComponentNameCount, PartKeyMayMatch);
  CheckKeySummaries("FunGrpName", FunGrpName, FunGrpNameCount, GroupPrefixKeyMayMatch);
}

// The summary read from the writer's text of a structure is the summary of
// its atoms: two-letter symbols inside and outside brackets, aromatic
// symbols, isotopes, hydrogens and charges in brackets, "*", stereo marks.
TEST(NameDictionary, WrittenTextsSummariseAsTheirAtoms) {
  const char* const cases[] = {
      "ClCCBr",          "c1cc[se]c1",         "[2H]C([2H])([2H])Cl", "[13CH3][N+](C)(C)C",
      "*C(=O)[O-]",      "C[C@H](N)C(=O)O",    "F/C=C/F",             "[nH]1cccc1",
      "O=[As](O)(O)O",   "[Na+].[Cl-]",        "C[Si](C)(C)Br",       "c1ccc2ccccc2c1",
      "[Cu+2].[O-]S(=O)(=O)[O-]", "CC(C)(C)[Sn](Cl)(Cl)Cl", "[te]1cccc1", "B1OB(O1)c1ccccc1",
  };
  for (const char* smiles : cases) {
    // The reader is tested on the writer's rewrite of each input, the form the naming actually
    // hands it, not on the hand-written SMILES.
    const std::string text = NamingSmiles(smiles, 0x59);
    const KeyAtomSummary written = SummariseKeyAtoms(text.c_str());
    const KeyAtomSummary atoms = MoleculeSummary(smiles);
    EXPECT_EQ(written.heavy, atoms.heavy) << smiles << " written " << text;
    EXPECT_EQ(written.elements, atoms.elements) << smiles << " written " << text;
  }
  // Two-digit ring closures are no atoms.
  const KeyAtomSummary closures = SummariseKeyAtoms("C%10CC%10C%11CC%11");
  // Six carbons give heavy 6 and elements 36; the %10 and %11 closure marks add nothing to either
  // count.
  EXPECT_EQ(closures.heavy, 6u);
  EXPECT_EQ(closures.elements, 36u);
}

TEST(NameDictionary, SummariesNoKeyHasAreRefused) {
  // Ordinary summaries pass: a single attached carbon for group prefixes and benzene for parts.
  EXPECT_TRUE(GroupPrefixKeyMayMatch(SummariseKeyAtoms("*C")));
  EXPECT_TRUE(PartKeyMayMatch(SummariseKeyAtoms("c1ccccc1")));
  // Fifty-odd chain atoms lie beyond any key in the tables, so both checks refuse them.
  EXPECT_FALSE(GroupPrefixKeyMayMatch(SummariseKeyAtoms("*CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC")));
  EXPECT_FALSE(PartKeyMayMatch(SummariseKeyAtoms("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCO")));
  // A hand-built summary with elements 1<<40 is also refused, though only two heavy atoms are
  // claimed.
  EXPECT_FALSE(PartKeyMayMatch(KeyAtomSummary{2, std::uint64_t{1} << 40}));
}

// The names come out of the byte order of the keys in the listed order: a
// name out of place means a wrong structure (or a writer fault).
//
// One recorded departure: the list puts "dansyl" where a 4-substituted
// naphthalene-1-sulfonyl key sorts (before "brosyl") and "naphthionyl" where
// a 5-substituted one sorts (before "besyl"). Dansyl is
// 5-(dimethylamino)naphthalene-1-sulfonyl and naphthionyl is
// 4-aminonaphthalene-1-sulfonyl, so with their real structures the two names
// trade places; the table keeps the real structures.
TEST(NameDictionary, FunGrpNamesComeOutInTheListedOrder) {
  // The count is asserted first because the loop below indexes expected up to FunGrpNameCount.
  ASSERT_EQ(FunGrpNameCount, kFunGrpNameTotal);
  std::vector<std::string> expected(kFunGrpNamesInOrder, kFunGrpNamesInOrder + kFunGrpNameTotal);
  const auto dansyl = std::find(expected.begin(), expected.end(), "dansyl");
  const auto naphthionyl = std::find(expected.begin(), expected.end(), "naphthionyl");
  ASSERT_TRUE(dansyl != expected.end() && naphthionyl != expected.end());
  // std::find takes the first occurrence and each name appears once, so only those two expected
  // slots trade places before the record-by-record check.
  std::iter_swap(dansyl, naphthionyl);
  // ASSERT stops at the first misplaced record and shows its key. Later mismatches would mostly
  // follow from the same shift.
  for (unsigned i = 0; i < FunGrpNameCount; ++i) {
    ASSERT_EQ(FunGrpName[i].name, expected[i])
        << "FunGrpName record " << i << " (key " << FunGrpName[i].key << ") out of place";
  }
}

// The size of the table and how its records divide among conditions, flag
// combinations and runs of equal keys.
TEST(NameDictionary, FunGrpNameCounts) {
  ASSERT_EQ(FunGrpNameCount, 1059u);
  std::map<int, unsigned> conditions;
  std::map<std::string, unsigned> flags;
  unsigned sharedKeys = 0;
  for (unsigned i = 0; i < FunGrpNameCount; ++i) {
    const FunGrpNameRecord& r = FunGrpName[i];
    // The conditions are tallied per value, and the map is compared whole below.
    ++conditions[r.condition];
    std::string combination;
    // The four flags become a string of 0s and 1s in index order, so "0111" means flags[0] is
    // clear and the other three are set.
    for (int f = 0; f < 4; ++f) combination += r.flags[f] ? '1' : '0';
    ++flags[combination];
    // A run is counted once, at its second record: record i shares the key of i-1 but not of i-2,
    // or i is 1 and there is no i-2. So a run of three adds 1, and 224 keys have two or more
    // records.
    if (i > 0 && std::strcmp(FunGrpName[i - 1].key, r.key) == 0 &&
        (i == 1 || std::strcmp(FunGrpName[i - 2].key, r.key) != 0))
      ++sharedKeys;
  }
  EXPECT_EQ(sharedKeys, 224u) << "keys with several records";
  // The eight conditions cover every record: 422+316+85+77+62+55+39+3 is 1059. Any new condition
  // value would fail the map comparison.
  const std::map<int, unsigned> wantConditions = {{0, 422}, {3, 316}, {1, 85}, {13, 77},
                                                  {4, 62},  {2, 55},  {15, 39}, {11, 3}};
  EXPECT_EQ(conditions, wantConditions);
  // Thirteen prefixes that begin with a locant ("2-naphthyl", "4-pyridyl",
  // "5-formazano", ...) are counted among the compound prefixes (0011), like
  // "1-piperidyl": as simple prefixes (1110) they would be printed without
  // enclosing marks after a locant ("1-4-pyridylethanone").
  const std::map<std::string, unsigned> wantFlags = {
      {"1110", 615 - 13}, {"0111", 173}, {"0011", 165 + 13}, {"0100", 78},
      {"0010", 14},       {"0110", 10},  {"0001", 3},        {"1111", 1}};
  // The flag combinations likewise total 1059.
  EXPECT_EQ(flags, wantFlags);
}

// A prefix that begins with a locant is enclosed when it stands after a
// locant of its own: "1-(4-pyridyl)ethanone".
TEST(NameDictionary, PrefixesBeginningWithALocantAreEnclosed) {
  for (unsigned i = 0; i < FunGrpNameCount; ++i) {
    const FunGrpNameRecord& r = FunGrpName[i];
    // Only the first character is checked, so the rule reaches every name that opens with a digit,
    // whatever follows.
    if (r.name[0] >= '0' && r.name[0] <= '9') {
      EXPECT_EQ(r.flags[1], 0) << r.name;
    }
  }
}

TEST(NameDictionary, FunGrpRecordsAreWellFormed) {
  for (unsigned i = 0; i < FunGrpNameCount; ++i) {
    const FunGrpNameRecord& r = FunGrpName[i];
    // Each flag is stored as 0 or 1, and each key has exactly one '*', the group's one open
    // position.
    for (int f = 0; f < 4; ++f) EXPECT_LE(r.flags[f], 1) << r.name;
    EXPECT_EQ(std::count(r.key, r.key + std::strlen(r.key), '*'), 1) << r.name << ": " << r.key;
  }
}

TEST(NameDictionary, StyleConditionRules) {
  struct Case {
    int first, second;
    bool compatible;
  };
  // Each pair is (earlier, later) within a run of equal keys. Accepted pairs include a specific
  // condition followed by 0, which gives the run a fallback. Refused ones include 0 followed by 3,
  // a condition repeated, 4 then -4, and -4 then 0.
  const Case cases[] = {
      {0, 3, false},  {3, 0, true},   {4, 1, false}, {2, 1, false},  {1, 13, true},
      {3, 3, false},  {4, -4, false}, {-4, 0, false}, {13, 3, false}, {15, 1, false},
      {1, 3, false},  {3, 1, true},   {4, 0, true},  {3, 2, true},   {2, 13, true},
      {-4, 3, true},  {16, 0, true},  {11, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleConditionsCompatible(c.first, c.second), c.compatible)
        << c.first << " then " << c.second;

  const StylePreset none;
  const StylePreset four = MakeStylePreset({4});
  // Condition 0 holds under any preset. A positive n holds only when flag n is set, and -n only
  // when it is not, as traced here with flag 4.
  EXPECT_TRUE(StyleConditionHolds(0, none));
  EXPECT_FALSE(StyleConditionHolds(4, none));
  EXPECT_TRUE(StyleConditionHolds(4, four));
  EXPECT_TRUE(StyleConditionHolds(-4, none));
  EXPECT_FALSE(StyleConditionHolds(-4, four));
}

TEST(NameDictionary, ComponentLookupTakesTheFirstHoldingCondition) {
  const StylePreset plain;
  const StylePreset traditional = MakeStylePreset({1, 3});
  const StylePreset retained = MakeStylePreset({1});
  // The [Cu+2] run lists cupric under condition 3, then copper under 0. With flags 1 and 3 set the
  // first record holds; with flag 1 alone or none it fails and copper is taken.
  EXPECT_EQ(Component("[Cu+2]", traditional), "cupric");
  EXPECT_EQ(Component("[Cu+2]", plain), "copper");
  EXPECT_EQ(Component("[Cu+2]", retained), "copper");
  // [Co+2] has only a condition-1 record, so with no flags nothing holds and the sentinel stays.
  EXPECT_EQ(Component("[Co+2]", retained), "cobaltous");
  EXPECT_EQ(Component("[Co+2]", plain), "untouched");
  // First and last records of the table, and keys around them.
  EXPECT_EQ(Component("Br", plain), "hydrobromide");
  EXPECT_EQ(Component("[Zn+2]", plain), "zinc");
  // The empty key, "B" between records, and "[Zn+3]" and "[Zn+2]x" just past the last record all
  // miss.
  EXPECT_EQ(Component("", plain), "untouched");
  EXPECT_EQ(Component("B", plain), "untouched");
  EXPECT_EQ(Component("[Zn+3]", plain), "untouched");
  EXPECT_EQ(Component("[Zn+2]x", plain), "untouched");
  // A mid-table key is found as well as the two ends.
  EXPECT_EQ(Component("[Na+]", plain), "sodium");
}

TEST(NameDictionary, LookupWritesClassAndNameOrLeavesTheEntryAlone) {
  PartEntry entry;
  entry.key = "Cl";
  entry.name = "chlorane";
  entry.count = 2;
  entry.partClass = kPartNeutral;
  // On a hit the lookup returns true and overwrites name and partClass from the record, here the
  // adduct record for Cl. Key and count stay as the caller set them.
  ASSERT_TRUE(LookupComponentName(entry, StylePreset()));
  EXPECT_EQ(entry.name, "hydrochloride");
  EXPECT_EQ(entry.partClass, kPartAdduct);
  EXPECT_EQ(entry.count, 2);
  EXPECT_EQ(entry.key, "Cl");

  PartEntry cobalt;
  cobalt.key = "[Co+2]";
  cobalt.name = "cobalt(2+)";
  cobalt.partClass = kPartNeutral;
  // A key whose only record needs a flag the preset lacks returns false and leaves both name and
  // class alone.
  EXPECT_FALSE(LookupComponentName(cobalt, StylePreset()));
  EXPECT_EQ(cobalt.name, "cobalt(2+)");
  EXPECT_EQ(cobalt.partClass, kPartNeutral);

  PartEntry absent;
  absent.key = "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC";
  absent.name = "kept";
  absent.partClass = kPartAnion;
  // LookupPartName behaves the same for a key absent from PartName.
  EXPECT_FALSE(LookupPartName(absent, StylePreset()));
  EXPECT_EQ(absent.name, "kept");
  EXPECT_EQ(absent.partClass, kPartAnion);
}

TEST(NameDictionary, PartEntriesSortByClassThenName) {
  PartEntry sodium{"[Na+]", "sodium", 1, kPartCation};
  PartEntry chloride{"[Cl-]", "chloride", 1, kPartAnion};
  PartEntry water{"O", "hydrate", 1, kPartAdduct};
  PartEntry benzoate{"x", "benzoate", 1, kPartAnion};
  // Class is compared first: cation, then anion, then adduct.
  EXPECT_TRUE(PartEntryLess(sodium, chloride));
  EXPECT_FALSE(PartEntryLess(chloride, sodium));
  EXPECT_TRUE(PartEntryLess(chloride, water));
  // Within a class the name decides, so benzoate precedes chloride even though its key "x" would
  // sort after "[Cl-]".
  EXPECT_TRUE(PartEntryLess(benzoate, chloride));
  EXPECT_FALSE(PartEntryLess(chloride, benzoate));
  EXPECT_FALSE(PartEntryLess(chloride, chloride));
  // The copy must carry all four fields in the order of aggregate initialisation.
  PartEntry copy = benzoate;
  EXPECT_EQ(copy.key, "x");
  EXPECT_EQ(copy.name, "benzoate");
  EXPECT_EQ(copy.count, 1);
  EXPECT_EQ(copy.partClass, kPartAnion);
}

TEST(NameDictionary, GroupPrefixFixtures) {
  const StylePreset plain;
  // In the *=O run the first holding record wins. keto needs flags 1 and 3, oxidanylidene needs
  // flag 4, and oxo is reached with no flags and also with 1, 2, 13 and 15 set.
  EXPECT_EQ(Prefix("*=O", MakeStylePreset({1, 3})), "keto");
  EXPECT_EQ(Prefix("*=O", MakeStylePreset({4})), "oxidanylidene");
  EXPECT_EQ(Prefix("*=O", plain), "oxo");
  EXPECT_EQ(Prefix("*=O", MakeStylePreset({1, 2, 13, 15})), "oxo");
  // The first record of the table and its run; keys beside it are absent.
  EXPECT_EQ(Prefix(FunGrpName[0].key, MakeStylePreset({3})), "borylidyne");
  // Flag 3 picks borylidyne and no flags pick boranylidyne. Keys sorting at or before the first
  // record, such as *#A and the empty key, miss.
  EXPECT_EQ(Prefix(FunGrpName[0].key, plain), "boranylidyne");
  EXPECT_EQ(Prefix("*#A", plain), "untouched");
  EXPECT_EQ(Prefix("", plain), "untouched");
  // The last record of the table finds its run.
  const FunGrpNameRecord& last = FunGrpName[FunGrpNameCount - 1];
  GroupName group;
  // Every positive condition in the table is set here (1, 2, 3, 4, 11, 13 and 15), so some record
  // of the last run must hold.
  ASSERT_TRUE(LookupGroupPrefixName(last.key, MakeStylePreset({1, 2, 3, 4, 11, 13, 15}), group));
  // A key just past the last record misses.
  EXPECT_EQ(Prefix(std::string(last.key) + "C", plain), "untouched");
}

TEST(NameDictionary, GroupPrefixRunsOfTheTable) {
  const StylePreset plain;
  // isopropyl holds under flag 1, 13 or 15 alone. With none of them, or with only 3 and 4, its run
  // has no holding record.
  for (unsigned flag : {1u, 13u, 15u}) EXPECT_EQ(Prefix("*C(C)C", MakeStylePreset({flag})), "isopropyl");
  EXPECT_EQ(Prefix("*C(C)C", plain), "untouched");
  EXPECT_EQ(Prefix("*C(C)C", MakeStylePreset({3, 4})), "untouched");
  // In the benzyl run, (phenylmethyl) comes under flag 2 or 4, and benzyl under 1 and 3 and also
  // as the fallback.
  EXPECT_EQ(Prefix("*Cc1ccccc1", MakeStylePreset({2})), "(phenylmethyl)");
  EXPECT_EQ(Prefix("*Cc1ccccc1", MakeStylePreset({4})), "(phenylmethyl)");
  EXPECT_EQ(Prefix("*Cc1ccccc1", MakeStylePreset({1, 3})), "benzyl");
  EXPECT_EQ(Prefix("*Cc1ccccc1", plain), "benzyl");
  EXPECT_EQ(Prefix("*O", MakeStylePreset({4})), "oxidanyl");
  EXPECT_EQ(Prefix("*O", MakeStylePreset({1, 3})), "hydroxy");
  EXPECT_EQ(Prefix("*O", plain), "hydroxy");
  // mercapto holds under any one of 3, 2, 13 or 15. With 1 and 4 together, sulfanyl is the holding
  // record.
  for (unsigned flag : {3u, 2u, 13u, 15u}) EXPECT_EQ(Prefix("*S", MakeStylePreset({flag})), "mercapto");
  EXPECT_EQ(Prefix("*S", MakeStylePreset({1, 4})), "sulfanyl");
  // *N1CCCCC1 has no fallback: piperidino under 3, 1-piperidyl under 1, and nothing with no flags.
  EXPECT_EQ(Prefix("*N1CCCCC1", MakeStylePreset({3})), "piperidino");
  EXPECT_EQ(Prefix("*N1CCCCC1", MakeStylePreset({1})), "1-piperidyl");
  EXPECT_EQ(Prefix("*N1CCCCC1", plain), "untouched");
  // The "-ato" prefixes name the anionic groups; the neutral acid groups
  // are left to the rules.
  EXPECT_EQ(Prefix(NamingSmiles("*OP(=O)([O-])[O-]", 0x41), plain), "phosphato");
  EXPECT_EQ(Prefix(NamingSmiles("*OP([O-])[O-]", 0x41), plain), "phosphito");
  EXPECT_EQ(Prefix(NamingSmiles("*OS(=O)[O-]", 0x41), plain), "sulfito");
  EXPECT_EQ(Prefix(NamingSmiles("*OS(=O)(=O)[O-]", 0x41), plain), "sulfato");
  // The neutral acid forms have no record and stay untouched.
  for (const char* acid : {"*OP(=O)(O)O", "*OP(O)O", "*OS(=O)O"})
    EXPECT_EQ(Prefix(NamingSmiles(acid, 0x41), plain), "untouched") << acid;
  // The sulfonyl groups of the two naphthalene sulfonic acids keep their
  // real structures.
  const StylePreset traditional = MakeStylePreset({1, 3});
  EXPECT_EQ(Prefix(NamingSmiles("CN(C)c1cccc2c1cccc2S(*)(=O)=O", 0x41), traditional), "dansyl");
  EXPECT_EQ(Prefix(NamingSmiles("Nc1ccc(S(*)(=O)=O)c2ccccc12", 0x41), traditional), "naphthionyl");
  // The 4-(dimethylamino) isomer matches neither naphthalene record, so the two keys differ by the
  // substituent as well as its place.
  EXPECT_EQ(Prefix(NamingSmiles("CN(C)c1ccc(S(*)(=O)=O)c2ccccc12", 0x41), traditional), "untouched");
}

TEST(NameDictionary, GroupPrefixCopiesTheFourFlags) {
  GroupName group;
  group.key = "*=O";
  // The group's key is set beforehand to show that the lookup leaves it alone.
  ASSERT_TRUE(LookupGroupPrefixName("*=O", MakeStylePreset({4}), group));
  EXPECT_EQ(group.name, "oxidanylidene");
  EXPECT_EQ(group.key, "*=O");
  // oxidanylidene's record fills the four flag fields as 0, 1, 1 and 1.
  EXPECT_EQ(group.simpleMultiplier, 0);
  EXPECT_EQ(group.noEnclosure, 1);
  EXPECT_EQ(group.parentheses, 1);
  EXPECT_EQ(group.encloseMultiplied, 1);
  // borylidyne under flag 3 is the record with all four flags set.
  ASSERT_TRUE(LookupGroupPrefixName("*#B", MakeStylePreset({3}), group));
  EXPECT_EQ(group.name, "borylidyne");
  EXPECT_EQ(group.simpleMultiplier + group.noEnclosure + group.parentheses + group.encloseMultiplied, 4);

  // Not found: nothing changes.
  GroupName kept = group;
  // A miss returns false and leaves every field as it was, flags included.
  EXPECT_FALSE(LookupGroupPrefixName("*=C(C)C", StylePreset(), kept));
  EXPECT_EQ(kept.name, "borylidyne");
  EXPECT_EQ(kept.simpleMultiplier, 1);
}

// Keys with double-bond stereo are written only under style flag 6; without
// it the naming writes options 0x41 and a stereo record cannot match.
TEST(NameDictionary, StereoKeysMatchOnlyTheStereoForm) {
  const std::string stereo = NamingSmiles("c1ccccc1/C=C/*", 0x59);
  const std::string plainForm = NamingSmiles("c1ccccc1/C=C/*", 0x41);
  // The two writer options give different texts for the same structure, so a stereo key is met
  // only when the key is written with stereo.
  EXPECT_NE(stereo, plainForm);
  EXPECT_EQ(Prefix(stereo, MakeStylePreset({6})), "[(E)-styryl]");
  EXPECT_EQ(Prefix(NamingSmiles("c1ccccc1/C=C\\*", 0x59), MakeStylePreset({6})), "[(Z)-styryl]");
  // Written without stereo, the text reaches neither styryl record.
  EXPECT_NE(Prefix(plainForm, StylePreset()), "[(E)-styryl]");
  EXPECT_NE(Prefix(plainForm, StylePreset()), "[(Z)-styryl]");
}

TEST(NameDictionary, DebugTraceOfFoundPrefixes) {
  // The global debug level is saved here and restored once capture ends.
  const std::uint8_t saved = ZQIUPACDebugLevel;
  GroupName group;
  // Flushing before the capture keeps earlier buffered output out of it. The second flush puts all
  // of this test's output in.
  ZQPlatform::ZQFlushStandardStreams();
  testing::internal::CaptureStdout();
  ZQIUPACDebugLevel = 0;
  // At level 0 nothing prints.
  LookupGroupPrefixName("*=O", StylePreset(), group);
  ZQIUPACDebugLevel = 1;
  // At level 1 a found prefix prints one line, and the miss on *=C(C)C prints nothing.
  LookupGroupPrefixName("*=O", MakeStylePreset({3}), group);
  LookupGroupPrefixName("*=C(C)C", StylePreset(), group);
  ZQPlatform::ZQFlushStandardStreams();
  const std::string printed = testing::internal::GetCapturedStdout();
  ZQIUPACDebugLevel = saved;
  // Exactly one line is therefore expected, naming keto from the flag-3 lookup.
  EXPECT_EQ(printed, "Functional Group Prefix: keto\n");
}

}  // namespace
