// Postcode lookup (PAF) for the address forms the address component builds. Each form's inline
// script finds its form (getFormName) and prepares it (prepareAddressForPaf); the form's
// "Find Address" button opens the lookup window (openPafWindow), which hands the chosen address
// back through setAddressValuesForPaf.

// The form of an address block: the form named or identified by the prefix, else the form that
// holds the script running now (the last form of the document while it is being read).
function getFormName(prefix) {
  if (prefix && document.forms[prefix]) return document.forms[prefix];
  var forms = document.forms;
  return forms.length ? forms[forms.length - 1] : null;
}

// Marks a form as one whose address the lookup may fill.
function prepareAddressForPaf(prefix, form) {
  if (!form) return;
  form.setAttribute('data-paf', prefix || '');
}

function pafField(form, name) {
  return form && form.elements[name] ? form.elements[name] : null;
}

// Opens the lookup window for the postcode typed into the button's form.
function openPafWindow(button) {
  var form = button.form || getFormName('');
  var postcode = pafField(form, 'Postcode');
  var index = Array.prototype.indexOf.call(document.forms, form);
  var url = '../address/postcode.page?postcode=' + encodeURIComponent(postcode ? postcode.value : '') +
            '&form=' + index;
  window.open(url, 'PafWindow', 'width=520,height=420,scrollbars=yes');
}

// Writes a chosen address into the form's fields; a field the form does not have is skipped.
function setAddressValuesForPaf(prefix, form, displayName, differentiator, add1, add2, add3, town, county,
                                postcode, country) {
  var values = { DisplayName: displayName, Differentiator: differentiator, Add1: add1, Add2: add2, Add3: add3,
                 Town: town, County: county, Postcode: postcode, Country: country };
  for (var name in values) {
    var field = pafField(form, name);
    // Empty values leave the field as it is: the lookup does not know a display name.
    if (field && values[name] && !field.readOnly) field.value = values[name];
  }
  // The country drop-down (Cref) is what the address is saved with: choose the country by its name.
  var list = pafField(form, 'Cref');
  if (list && country) {
    var wanted = String(country).trim().toLowerCase();
    Array.prototype.forEach.call(list.options, function (option) {
      if (option.text.trim().toLowerCase() === wanted) list.value = option.value;
    });
  }
}

// Empties the address lines, town, county and postcode of a form.
function clearAddressForPaf(prefix, form) {
  ['Add1', 'Add2', 'Add3', 'Town', 'County', 'Postcode'].forEach(function (name) {
    var field = pafField(form, name);
    if (field && !field.readOnly) field.value = '';
  });
}
