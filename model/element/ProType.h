#pragma once
// Element type numbers. They are stored in project files and exchanged with
// the host, so the values never change. Host modules use further numbers of
// their own (10, 24, 4510, 4514, 4600, 5000, 5001, 6000 among them); the
// fixed underlying type lets any of them travel as an enProType.

enum enProType : int {
    PT_NONE = -1, // no type: a file root or a lookup that found nothing
    PT_PROJEKT = 0,
    PT_GEBAEUDE = 1,
    PT_BAUABSCHNITT = 2,
    PT_GESCHOSS = 3,
    PT_WOHNUNG = 4,
    PT_RAUM = 5,
    PT_RAUMBAUTEIL = 6,
    PT_ROOTWARM = 7,
    PT_STRANG = 8,
    PT_FBHVERTEILER = 9,
    PT_BAUTEILGRUPPE = 11,
    PT_BAUTEIL = 12,
    PT_BAUTEILBV = 14,
    PT_BAUTEILFV = 15,
    PT_BAUTAB = 19,
    PT_BAUELE = 20,
    PT_ROOTELEK = 22,
    PT_TEEFILTER = 23,
    PT_STRANGTW = 25,
    PT_STRANGGAS = 26,
    PT_STAMMDATEN = 4500,
    PT_VARIABLEN = 4501,
    PT_BAUTEILTAB = 4502,
    PT_VARTABELLE = 4503,
    PT_STDFLAECHEN = 4504,
    PT_STDFLGRUPPE = 4505,
    PT_VARSRAUMLISTE = 4506,
    PT_RAUMVORLAGE = 4507,
    PT_STRANGROOT = 4509,
    PT_ROOTTRINKWASSER = 4511,
    PT_ROOTGAS = 4512,
    PT_REGELUNG = 4513,
    PT_ASPRJ = 4515,
    PT_PRJDATR = 4516,
    PT_PRJDATA = 4518,
    PT_PRJDATB = 4519,
    PT_SANIFLGRUPPE = 7516,
    PT_SANITEMPL = 7517,
    PT_SANIELEM = 10500,
};

// Host types the library refers to by number only.
constexpr enProType PT_HOST_VERTEILER = static_cast<enProType>(10);
constexpr enProType PT_HOST_SANIPARENT = static_cast<enProType>(24);
constexpr enProType PT_HOST_STRANGPARENT = static_cast<enProType>(4510);
constexpr enProType PT_HOST_WOLUROOT = static_cast<enProType>(4600);
