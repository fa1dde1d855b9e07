// Reads consent strings, one a line, from the file named first and prints each as the IAB's own
// library decodes it, one JSON object a line ({"error": ...} when it refuses one).
'use strict';
const fs = require('fs');
const { TCString } = require('@iabtcf/core');

const ids = (vector) => {
  const out = [];
  vector.forEach((has, id) => { if (has) out.push(id); });
  return out;
};

for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
  if (!line) continue;
  try {
    const m = TCString.decode(line);
    const restrictions = m.publisherRestrictions.getRestrictions().map((r) => ({
      purposeId: r.purposeId,
      restrictionType: r.restrictionType,
      vendors: m.publisherRestrictions.getVendors(r),
    }));
    console.log(JSON.stringify({
      version: m.version,
      created: m.created.getTime(),
      lastUpdated: m.lastUpdated.getTime(),
      cmpId: m.cmpId,
      cmpVersion: m.cmpVersion,
      consentScreen: m.consentScreen,
      consentLanguage: m.consentLanguage,
      vendorListVersion: m.vendorListVersion,
      policyVersion: m.policyVersion,
      isServiceSpecific: m.isServiceSpecific,
      useNonStandardTexts: m.useNonStandardStacks,
      specialFeatureOptins: ids(m.specialFeatureOptins),
      purposeConsents: ids(m.purposeConsents),
      purposeLegitimateInterests: ids(m.purposeLegitimateInterests),
      purposeOneTreatment: m.purposeOneTreatment,
      publisherCountryCode: m.publisherCountryCode,
      vendorConsents: ids(m.vendorConsents),
      vendorLegitimateInterests: ids(m.vendorLegitimateInterests),
      publisherRestrictions: restrictions,
      vendorsDisclosed: ids(m.vendorsDisclosed),
      vendorsDisclosedMaxId: m.vendorsDisclosed.maxId,
      vendorsAllowed: ids(m.vendorsAllowed),
    }));
  } catch (e) {
    console.log(JSON.stringify({ error: String(e) }));
  }
}
