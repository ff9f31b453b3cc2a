-- Data of the demo members' site for PostgreSQL, loaded into a database built from schema.sql and
-- procedures.sql; the same rows as the embedded engine's demo data. Keys are given explicitly so
-- that settings and labels can name lookup values by key. Date-times are ISO 8601 text. The
-- identity columns then continue after the highest key given.

-- Lookup lists --------------------------------------------------------------------------------

INSERT INTO lookup_type (lookup_type_ref, lookup_type_code, lookup_type_desc) VALUES
    (1, 'CTRY', 'Countries'),
    (2, 'ADDT', 'Address types'),
    (3, 'TELT', 'Telephone types'),
    (4, 'EMLT', 'E-mail and web address types'),
    (5, 'ORGT', 'Organisation types'),
    (6, 'ORGS', 'Organisation statuses'),
    (7, 'INDS', 'Individual statuses'),
    (8, 'CPDS', 'CPD programme statuses'),
    (9, 'CPDG', 'CPD grades'),
    (10, 'CPDU', 'CPD units');

-- Codes of e-mail types that begin with WWW mark web addresses, which e-mail lists leave out;
-- codes of telephone types that begin with FAX mark fax numbers.
INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc, valid_from, valid_to) VALUES
    (1, 1, 'UK', 'United Kingdom', NULL, NULL),
    (2, 1, 'IE', 'Ireland', NULL, NULL),
    (3, 1, 'FR', 'France', NULL, NULL),
    (4, 1, 'DE', 'Germany', NULL, NULL),
    (5, 1, 'ES', 'Spain', NULL, NULL),
    (6, 1, 'US', 'United States', NULL, NULL),
    (7, 1, 'AU', 'Australia', NULL, NULL),
    (8, 1, 'YU', 'Yugoslavia', NULL, '2003-02-04T00:00:00.000'),
    (20, 2, 'HOME', 'Home', NULL, NULL),
    (21, 2, 'WORK', 'Work', NULL, NULL),
    (22, 2, 'INVOICE', 'Invoice', NULL, NULL),
    (23, 2, 'DELIVERY', 'Delivery', NULL, NULL),
    (30, 3, 'TELHOME', 'Home Telephone', NULL, NULL),
    (31, 3, 'TELWORK', 'Work Telephone', NULL, NULL),
    (32, 3, 'MOBILE', 'Mobile', NULL, NULL),
    (33, 3, 'FAX', 'Fax', NULL, NULL),
    (34, 3, 'FAXWORK', 'Work Fax', NULL, NULL),
    (40, 4, 'EMAILHOME', 'Home Email', NULL, NULL),
    (41, 4, 'EMAILWORK', 'Work Email', NULL, NULL),
    (42, 4, 'WWW', 'Web Site', NULL, NULL),
    (43, 4, 'WWWBLOG', 'Blog', NULL, NULL),
    (50, 5, 'LTD', 'Limited Company', NULL, NULL),
    (51, 5, 'PLC', 'Public Limited Company', NULL, NULL),
    (52, 5, 'CHARITY', 'Charity', NULL, NULL),
    (60, 6, 'ACTIVE', 'Active', NULL, NULL),
    (61, 6, 'CLOSED', 'Closed', NULL, NULL),
    (70, 7, 'MEMBER', 'Member', NULL, NULL),
    (71, 7, 'LAPSED', 'Lapsed', NULL, NULL),
    (80, 8, 'ENROLLED', 'Enrolled', NULL, NULL),
    (81, 8, 'COMPLETE', 'Completed', NULL, NULL),
    (85, 9, 'PASS', 'Pass', NULL, NULL),
    (86, 9, 'MERIT', 'Merit', NULL, NULL),
    (90, 10, 'HOURS', 'Hours', NULL, NULL),
    (91, 10, 'POINTS', 'Points', NULL, NULL);

-- Site settings -------------------------------------------------------------------------------

INSERT INTO web_config (global_config, setting) VALUES
    ('globalShowLabel', 'False'),
    ('globalLabelsMyIPOnly', 'False'),
    ('globalLablesIPAddress', '127.0.0.1'),
    ('globalEnablePaf', 'False'),
    ('globalDisplayAsReadOnly', '0'),
    ('globalEmailUpd', '1'),
    ('globalPortalEmailUpd', '1'),
    ('globalTeleUpd', '1'),
    ('globalTelNoDisp', '0'),
    ('globalNewUpdate', '3'),
    ('globalLocationUpdate_20', '1'),
    ('globalLocationUpdate_21', '0'),
    ('globalLocationUpdate_22', '2'),
    ('globalLocationUpdate_23', '0');

-- Name templates ------------------------------------------------------------------------------

INSERT INTO app_profile (section, entry, value) VALUES
    ('LabelName', 'Salutation', '<Title> <Surname>'),
    ('LabelName', 'KnownAs', '<Forename1>'),
    ('LabelName', 'Label', '<Title> <Initials> <Surname> <Honours>');

-- Wording of the forms (text set 1) -----------------------------------------------------------

INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES
    ('General', 'PAFText', 1, 'Enter the house number in address line 1 and the postcode, then click ''Find Address''.'),
    ('General', 'PAFButton', 1, '<div align=center><input class="AnswerButton" id="PafButton" name="PafButton" value="Find Address" type="Button" onclick="javascript: openPafWindow(this);"></div>'),
    ('General', 'Display Name', 1, 'Display Name:'),
    ('General', 'DisplayName', 1, 'Display Name:'),
    ('General', 'Differentiator', 1, 'Differentiator:'),
    ('General', 'Address1', 1, 'Address:'),
    ('General', 'Address2', 1, '[/BLANK]'),
    ('General', 'Address3', 1, '[/BLANK]'),
    ('General', 'Town', 1, 'Town:'),
    ('General', 'County', 1, 'County:'),
    ('General', 'PostCode', 1, 'Postcode:'),
    ('General', 'Country', 1, 'Country:'),
    ('General', 'NoCountryList', 1, '[Not Specified]'),
    ('General', 'LocType', 1, 'Address Type:'),
    ('General', 'MainLocation', 1, 'Main Address:'),
    ('General', 'LocationComments', 1, 'Comments:'),
    ('General', 'Title', 1, 'Title:'),
    ('General', 'Forename', 1, 'Forename(s):'),
    ('General', 'Surname', 1, 'Surname:'),
    ('General', 'Salutation', 1, 'Salutation:'),
    ('General', 'Honours', 1, 'Honours:'),
    ('General', 'DOB', 1, 'Date of Birth:'),
    ('General', 'DOBMask', 1, '(dd-mmm-yyyy)'),
    ('General', 'Gender', 1, 'Gender:'),
    ('General', 'GenderMale', 1, 'Male'),
    ('General', 'GenderFemale', 1, 'Female'),
    ('General', 'Email', 1, 'Email:'),
    ('General', 'EmailType', 1, 'Email Type:'),
    ('General', 'EmailDefault', 1, 'Default Email:'),
    ('General', 'NiNumber', 1, 'NI Number:'),
    ('General', 'Telephone', 1, 'Telephone:'),
    ('General', 'Fax', 1, 'Fax:'),
    ('General', 'Extension', 1, 'Ext:'),
    ('General', 'TelephoneType', 1, 'Telephone Type:'),
    ('General', 'FaxType', 1, 'Fax Type:'),
    ('General', 'PhoneType', 1, 'Telephone Type:'),
    ('General', 'TelephoneDefault', 1, 'Default Number:'),
    ('General', 'OrgParentTitle', 1, 'Parent Organisation:'),
    ('General', 'OrgTypeTitle', 1, 'Organisation Type:'),
    ('General', 'OrgStatusTitle', 1, 'Status:'),
    ('General', 'OrgHeadCount', 1, 'Head Count:'),
    ('Update', 'CompanyNameLabel', 1, 'Company/Organisation Name:'),
    ('Lookup', '42', 1, 'Web Site Address'),
    ('MailMerge', '[/FORENAME]', 1, 'Forename'),
    ('MailMerge', '[/SURNAME]', 1, 'Surname');

-- People, organisations and their roles -------------------------------------------------------

INSERT INTO individual (individual_ref, individual_status, title, forenames, initials, surname, honours, known_as,
                        salutation, label_name, date_of_birth, gender, comments, previous_surname, overseas,
                        exclude_direct_m, type, ni_number) VALUES
    (1, 70, 'Mr', 'John Paul', 'J P', 'Smith', NULL, 'John', 'Mr Smith', 'Mr J Smith', '1970-03-05T00:00:00.000',
     'M', NULL, NULL, NULL, NULL, NULL, 'QQ123456C'),
    (2, 70, 'Mrs', 'Anne-Marie', 'A-M', 'O''Brien', NULL, 'Anne-Marie', 'Mrs O''Brien', 'Mrs A-M O''Brien',
     '1982-11-23T00:00:00.000', 'F', 'Prefers contact by e-mail', 'Walsh', NULL, NULL, NULL, NULL),
    (3, 70, 'Dr', 'Rajesh', 'R', 'Patel', 'PhD', 'Rajesh', 'Dr Patel', 'Dr R Patel PhD', '1965-07-14T00:00:00.000',
     NULL, NULL, NULL, NULL, 'Y', NULL, NULL),
    (4, 70, 'Ms', 'Zoë', 'Z', 'Åkesson', NULL, 'Zoë', 'Ms Åkesson', 'Ms Z Åkesson', NULL, 'F', NULL, NULL, 'Y',
     NULL, NULL, NULL),
    (5, 71, 'Miss', 'Emily', 'E', 'Jones', NULL, 'Emily', 'Miss Jones', 'Miss E Jones', NULL, 'F', NULL, NULL,
     NULL, NULL, NULL, NULL);

INSERT INTO organisation (organisation_ref, type, company_name, trading_as, label_name, overseas, head_office,
                          comments, status, exclude_direct_m, parent_ref, head_count) VALUES
    (1, 50, 'Acme Widgets Ltd', 'Acme Widgets', 'Acme Widgets Ltd', NULL, 'Y', NULL, 60, NULL, NULL, 120),
    (2, 52, 'Northern Trust', 'Northern Trust', 'Northern Trust', NULL, 'Y', 'Registered charity', 60, 'Y', NULL, 8),
    (3, 50, 'Acme Widgets (Scotland) Ltd', 'Acme Scotland', 'Acme Widgets (Scotland) Ltd', NULL, NULL, NULL, 60,
     NULL, 1, 15);

INSERT INTO contact (contact_ref, organisation_ref, individual_ref, job_title, display_name, contact_status, type,
                     valid_from, valid_to, main_contact, main_organisation, exclude_direct_m, rank) VALUES
    (1, 1, 1, 'Finance Director', 'Mr J Smith', NULL, NULL, '2020-01-01T00:00:00.000', NULL, 'Y', 'Y', '', 1),
    (2, 2, 2, 'Trustee', 'Mrs A-M O''Brien', NULL, NULL, '2021-06-01T00:00:00.000', NULL, 'Y', 'Y', '', 1),
    (3, 1, 3, 'Chief Engineer', 'Dr R Patel PhD', NULL, NULL, '2019-09-01T00:00:00.000', NULL, NULL, 'Y', '', 2);

-- Addresses -----------------------------------------------------------------------------------

INSERT INTO location (location_ref, display_name, building_number, building_name, address1, address2, address3,
                      town, county, postcode, country, country_ref, region1, region2) VALUES
    (1, 'High Street, Leeds, WEST YORKSHIRE', '12', 'Rose Cottage', 'High Street', NULL, NULL, 'Leeds',
     'West Yorkshire', 'LS1 4AB', 'United Kingdom', 1, NULL, NULL),
    (2, 'Flat 3, 45 King''s Road, London', NULL, NULL, 'Flat 3, 45 King''s Road', 'Chelsea', NULL, 'London', NULL,
     'SW3 4ND', 'United Kingdom', 1, NULL, NULL),
    (3, 'Unit 7 Riverside Park, Sheffield, SOUTH YORKSHIRE', NULL, 'Riverside Park', 'Unit 7 Riverside Park',
     'Meadowhall Road', NULL, 'Sheffield', 'South Yorkshire', 'S9 1XX', 'United Kingdom', 1, NULL, NULL),
    (4, '1 Charity Lane, York, NORTH YORKSHIRE', '1', NULL, 'Charity Lane', NULL, NULL, 'York', 'North Yorkshire',
     'YO1 7HH', 'United Kingdom', 1, NULL, NULL),
    (5, '20 Rue de Rivoli, Paris', '20', NULL, 'Rue de Rivoli', NULL, NULL, 'Paris', NULL, '75001', 'France', 3,
     NULL, NULL),
    (6, '8 Mill Lane, Bradford, WEST YORKSHIRE', '8', NULL, 'Mill Lane', NULL, NULL, 'Bradford', 'West Yorkshire',
     'BD1 1AA', 'United Kingdom', 1, NULL, NULL);

-- John Smith's Bradford address has ended; Dr Patel shares the Leeds address but may not edit it.
INSERT INTO individual_loc (ind_loc_ref, individual_ref, location_ref, type, differentiator, main_location,
                            valid_from, valid_to, edit_link, comments) VALUES
    (1, 1, 1, 20, '', 'Y', '2019-05-01T00:00:00.000', NULL, 1, NULL),
    (2, 1, 6, 20, '', NULL, '2010-01-01T00:00:00.000', '2019-05-01T00:00:00.000', 1, 'Moved to Leeds'),
    (3, 2, 2, 20, '', 'Y', '2021-06-01T00:00:00.000', NULL, 1, NULL),
    (4, 3, 1, 20, 'Lodger', 'Y', '2022-02-01T00:00:00.000', NULL, 0, NULL),
    (5, 4, 5, 20, '', 'Y', '2023-04-01T00:00:00.000', NULL, 1, NULL);

INSERT INTO organisation_loc (org_loc_ref, organisation_ref, location_ref, type, differentiator, main_location,
                              valid_from, valid_to, edit_link, comments) VALUES
    (1, 1, 3, 21, 'Head Office', 'Y', '2015-01-01T00:00:00.000', NULL, 1, NULL),
    (2, 2, 4, 21, '', 'Y', '2018-03-01T00:00:00.000', NULL, 1, NULL),
    (3, 3, 3, 21, 'Registered Office', 'Y', '2016-01-01T00:00:00.000', NULL, 0, NULL);

INSERT INTO contact_loc (cont_loc_ref, contact_ref, location_ref, type, differentiator, main_location, valid_from,
                         valid_to, edit_link, comments) VALUES
    (1, 1, 3, 21, '', 'Y', '2020-01-01T00:00:00.000', NULL, 0, NULL);

INSERT INTO member (member_ref, individual_ref, organisation_ref, account_name, invoice_location,
                    receipt_location) VALUES
    (1, 1, NULL, 'Mr J Smith', 1, 1),
    (2, 2, NULL, 'Mrs A-M O''Brien', 2, 2),
    (3, 3, NULL, 'Dr R Patel PhD', 1, 1),
    (4, 4, NULL, 'Ms Z Åkesson', 5, 5),
    (5, 5, NULL, 'Miss E Jones', NULL, NULL),
    (6, NULL, 1, 'Acme Widgets Ltd', 3, 3),
    (7, NULL, 2, 'Northern Trust', 4, 4),
    (8, NULL, 3, 'Acme Widgets (Scotland) Ltd', 3, 3);

-- Telephone numbers and e-mail addresses ------------------------------------------------------

INSERT INTO telephone (telephone_ref, individual_ref, organisation_ref, Contact_Ref, type, std_code, number,
                       extension, main_number, comments, valid_from, valid_to) VALUES
    (1, 1, NULL, NULL, 30, '0113', '496 0001', NULL, 'Y', NULL, '2019-05-01T00:00:00.000', NULL),
    (2, 1, NULL, NULL, 32, '07700', '900123', NULL, '', 'Evenings only', NULL, NULL),
    (3, 1, NULL, NULL, 33, '0113', '496 0002', NULL, 'Y', NULL, NULL, NULL),
    (4, NULL, 1, NULL, 31, '0114', '496 0100', '200', 'Y', NULL, NULL, NULL),
    (5, NULL, 1, NULL, 34, '0114', '496 0101', NULL, 'Y', NULL, NULL, NULL),
    (6, NULL, NULL, 1, 31, '0114', '496 0100', '201', 'Y', NULL, NULL, NULL),
    (7, 2, NULL, NULL, 30, '020', '7946 0018', NULL, 'Y', NULL, NULL, NULL),
    (8, NULL, 2, NULL, 31, '01904', '496 555', NULL, 'Y', NULL, NULL, NULL);

INSERT INTO email (email_ref, individual_ref, organisation_ref, contact_ref, type, email_address, main_email,
                   valid_from, valid_to) VALUES
    (1, 1, NULL, NULL, 40, 'john.smith@example.com', 'Y', NULL, NULL),
    (2, 2, NULL, NULL, 40, 'annemarie.obrien@example.org', 'Y', NULL, NULL),
    (3, 3, NULL, NULL, 41, 'r.patel@example.co.uk', 'Y', NULL, NULL),
    (4, 4, NULL, NULL, 40, 'zoe.akesson@example.fr', 'Y', NULL, NULL),
    (5, 5, NULL, NULL, 40, 'emily.jones@example.net', 'Y', NULL, NULL),
    (6, NULL, 1, NULL, 41, 'info@acme.example.com', 'Y', NULL, NULL),
    (7, NULL, 1, NULL, 42, 'www.acme.example.com', NULL, NULL, NULL),
    (8, 1, 1, 1, 41, 'j.smith@acme.example.com', NULL, NULL, NULL),
    (9, 1, NULL, NULL, 41, 'john.smith-at-work', NULL, NULL, NULL);

-- Mail-merge fields: [/MEM] in a query stands for the recipient's member key. Group 1 may use
-- every field, group 2 the names only.
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES
    (1, '[/FORENAME]', 'Forename',
     'SELECT i.forenames FROM member m JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]'),
    (2, '[/SURNAME]', 'Surname',
     'SELECT i.surname FROM member m JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]'),
    (3, '[/SALUTATION]', 'Salutation',
     'SELECT i.salutation FROM member m JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]'),
    (4, '[/ACCOUNTNAME]', 'Account Name', 'SELECT account_name FROM member WHERE member_ref = [/MEM]'),
    (5, '[/MEMBERNO]', 'Membership Number', 'SELECT member_ref FROM member WHERE member_ref = [/MEM]'),
    (6, '[/TOWN]', 'Invoice Town',
     'SELECT l.town FROM member m JOIN location l ON l.location_ref = m.invoice_location WHERE m.member_ref = [/MEM]');

INSERT INTO web_mailmerge_permission (web_mailmerge_ref, web_mailmerge_group_ref) VALUES
    (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1),
    (1, 2), (2, 2);

-- Continuing professional development of John Smith -------------------------------------------

INSERT INTO cpd_programme (programme_ref, description, unit) VALUES
    (1, 'Professional Development Scheme', 90);

INSERT INTO cpd_grade (grade_ref, grade_lookup_ref) VALUES
    (1, 85),
    (2, 86);

INSERT INTO cpd_period (period_ref, programme_ref, description) VALUES
    (1, 1, 'Year 1'),
    (2, 1, 'Year 2');

INSERT INTO cpd_course (course_ref, description) VALUES
    (1, 'Ethics'),
    (2, 'Accounting Standards'),
    (3, 'Leadership');

INSERT INTO cpd_object (object_ref, description) VALUES
    (1, 'Reading'),
    (2, 'Seminar');

INSERT INTO ind_programme (ind_prog_ref, individual_ref, programme_ref, value, start_date, end_date, status,
                           grade_ref) VALUES
    (1, 1, 1, 40, '2023-01-01T00:00:00.000', '2024-12-31T00:00:00.000', 80, 1);

INSERT INTO ind_period (ind_period_ref, ind_prog_ref, period_ref, value, start_date, end_date, grade_ref) VALUES
    (1, 1, 1, 20, '2023-01-01T00:00:00.000', '2023-12-31T00:00:00.000', 1),
    (2, 1, 2, 20, '2024-01-01T00:00:00.000', '2024-12-31T00:00:00.000', 2);

INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, end_date) VALUES
    (1, 1, 1, 5, 'Code of conduct refresher', '2023-02-10T00:00:00.000', '2023-02-10T00:00:00.000'),
    (2, 1, 2, 15, 'Revenue recognition', '2023-06-01T00:00:00.000', '2023-06-03T00:00:00.000'),
    (3, 2, 3, 12, 'Leading small teams', '2024-03-04T00:00:00.000', '2024-03-05T00:00:00.000'),
    (4, 2, 1, 8, 'Conflicts of interest', '2024-09-16T00:00:00.000', '2024-09-16T00:00:00.000');

INSERT INTO cpd_source (cpd_source_ref, ind_cpd_ref, object_ref) VALUES
    (1, 1, 1),
    (2, 3, 2);

-- One report with its parameter definitions and a saved page instance ------------------------

INSERT INTO report (Report_REF, ReportName, ReportFileNameOld, ReportFileNameNew, ReportStatus, ASPFileNameNew,
                    ContextUser, UpdatedDateTime) VALUES
    (1, 'Members by Town', 'members_by_town.rpt', 'members_by_town_v2.rpt', 1, '../reports/render.asp', 'demo',
     '2024-01-15T09:30:00.000');

-- Value types: 3 text, 6 date, 4 boolean.
INSERT INTO report_parameter_definition (ReportParameterDefinition_REF, Report_REF, ParameterName,
                                         ParameterPassName, ParameterDefaultValue, ParameterValueType,
                                         ParameterOrder, ParameterPrompt) VALUES
    (1, 1, 'Town', 'pTown', 'Leeds', 3, 1, 'Town to list'),
    (2, 1, 'Joined After', 'pJoined', '01/01/2020', 6, 2, 'Members who joined after'),
    (3, 1, 'Include Lapsed', 'pLapsed', 'False', 4, 3, 'Include lapsed members');

INSERT INTO report_page_instance (ReportPageInstance_Ref, Report_REF, PageName, PageReport_REF, PageReportStatus,
                                  ContextUser, UpdatedDateTime) VALUES
    (1, 1, 'Leeds Members', 1, 1, 'demo', '2024-01-15T09:30:00.000');

INSERT INTO report_parameter (ReportParameter_REF, ParameterName, ParameterValue, ParameterPrompt,
                              ParameterUserDefined, ParameterValueType, ParameterContextRef, ParameterPublic,
                              UpdatedDateTime) VALUES
    (1, 'Town', 'Leeds', 'Town to list', false, 3, 'demo', true, '2024-01-15T09:30:00.000'),
    (2, 'Joined After', '05 Mar 2004', 'Members who joined after', false, 6, 'demo', true, '2024-01-15T09:30:00.000');

INSERT INTO report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF,
                                            ReportParameter_REF, UserContext, UpdatedDateTime) VALUES
    (1, 1, 1, 'demo', '2024-01-15T09:30:00.000'),
    (1, 2, 2, 'demo', '2024-01-15T09:30:00.000');

-- Reports demo site: a second page instance, number and date-time definitions, the render page ---

UPDATE report SET ASPFileNameNew = '/reports/render.page' WHERE Report_REF = 1;

-- Value types: 1 number, 2 date-time.
INSERT INTO report_parameter_definition (ReportParameterDefinition_REF, Report_REF, ParameterName,
                                         ParameterPassName, ParameterDefaultValue, ParameterValueType,
                                         ParameterOrder, ParameterPrompt) VALUES
    (4, 1, 'Minimum Points', 'pPoints', '10', 1, 4, 'Members with at least these points'),
    (5, 1, 'Run At', 'pRunAt', '15/01/2024 09:30:00', 2, 5, 'Figures as at');

INSERT INTO report_page_instance (ReportPageInstance_Ref, Report_REF, PageName, PageReport_REF, PageReportStatus,
                                  ContextUser, UpdatedDateTime) VALUES
    (2, 1, 'York & District', 2, 1, 'demo', '2024-01-16T10:00:00.000');

INSERT INTO report_parameter (ReportParameter_REF, ParameterName, ParameterValue, ParameterPrompt,
                              ParameterUserDefined, ParameterValueType, ParameterContextRef, ParameterPublic,
                              UpdatedDateTime) VALUES
    (3, 'Town', 'York', 'Town to list', false, 3, 'demo', true, '2024-01-16T10:00:00.000'),
    (4, 'Joined After', '2004-03-05', 'Members who joined after', false, 6, 'demo', true, '2024-01-16T10:00:00.000'),
    (5, 'Minimum Points', '25', 'Members with at least these points', false, 1, 'demo', true, '2024-01-16T10:00:00.000'),
    (6, 'Run At', '05/03/2004 14:30:00', 'Figures as at', false, 2, 'demo', true, '2024-01-16T10:00:00.000');

INSERT INTO report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF,
                                            ReportParameter_REF, UserContext, UpdatedDateTime) VALUES
    (2, 1, 3, 'demo', '2024-01-16T10:00:00.000'),
    (2, 2, 4, 'demo', '2024-01-16T10:00:00.000'),
    (2, 4, 5, 'demo', '2024-01-16T10:00:00.000'),
    (2, 5, 6, 'demo', '2024-01-16T10:00:00.000');

-- Postcode lookup of the address forms: a dozen addresses the lookup window offers -----------

INSERT INTO postcode (postcode_key, address1, address2, address3, town, county, postcode, country) VALUES
    ('SW1A1AA', 'Buckingham Palace', NULL, NULL, 'London', NULL, 'SW1A 1AA', 'United Kingdom'),
    ('LS14AB', '10 High Street', NULL, NULL, 'Leeds', 'West Yorkshire', 'LS1 4AB', 'United Kingdom'),
    ('LS14AB', '12 High Street', 'Rose Cottage', NULL, 'Leeds', 'West Yorkshire', 'LS1 4AB', 'United Kingdom'),
    ('LS14AB', '14 High Street', NULL, NULL, 'Leeds', 'West Yorkshire', 'LS1 4AB', 'United Kingdom'),
    ('KT12NU', '13 The Road', NULL, NULL, 'Surbiton', 'Surrey', 'KT1 2NU', 'United Kingdom'),
    ('KT12NU', '15 The Road', NULL, NULL, 'Surbiton', 'Surrey', 'KT1 2NU', 'United Kingdom'),
    ('BA11AA', '2 Abbey Green', NULL, NULL, 'Bath', 'Somerset', 'BA1 1AA', 'United Kingdom'),
    ('YO17HH', '1 Charity Lane', NULL, NULL, 'York', 'North Yorkshire', 'YO1 7HH', 'United Kingdom'),
    ('M14BT', 'Flat 4, 22 Portland Street', 'Piccadilly', NULL, 'Manchester', 'Greater Manchester', 'M1 4BT', 'United Kingdom'),
    ('EH11YZ', '7 Royal Mile', 'Old Town', NULL, 'Edinburgh', 'Midlothian', 'EH1 1YZ', 'United Kingdom'),
    ('CF101AA', '3 St Mary''s Street', NULL, NULL, 'Cardiff', 'South Glamorgan', 'CF10 1AA', 'United Kingdom'),
    ('BT11AA', '5 Donegall Place', NULL, NULL, 'Belfast', 'County Antrim', 'BT1 1AA', 'United Kingdom'),
    ('S91XX', 'Unit 7 Riverside Park', 'Meadowhall Road', NULL, 'Sheffield', 'South Yorkshire', 'S9 1XX', 'United Kingdom');

-- Mail merge: the company of the recipient's member record (an organisation's own name, or the
-- main organisation of an individual), for group 1, with its label.
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES
    (7, '[/COMPANY]', 'Company',
     'SELECT COALESCE(o.company_name, c.company_name) FROM member m LEFT OUTER JOIN organisation o ON o.organisation_ref = m.organisation_ref LEFT OUTER JOIN contact k ON k.individual_ref = m.individual_ref AND k.main_organisation = ''Y'' LEFT OUTER JOIN organisation c ON c.organisation_ref = k.organisation_ref WHERE m.member_ref = [/MEM]');

INSERT INTO web_mailmerge_permission (web_mailmerge_ref, web_mailmerge_group_ref) VALUES
    (7, 1);
INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES
    ('MailMerge', '[/COMPANY]', 1, 'Company');

-- Sign-in accounts, for the demo only (README gives their passwords; init-db --seed demo prints them):
-- John Smith as a member (password member-demo-2027) and the membership office (office-demo-2027).
INSERT INTO site_account (site_account_ref, email_address, password_hash, role, member_ref, display_name,
                          demo_only) VALUES
    (1, 'john.smith@example.com', '$argon2id$v=19$m=65536,t=2,p=1$KkU1j0BtXmDmMIBpwHcKJw$a2U4gzmlNqcRvZe0JH8ol7+rqdglSJ6LIUseLnzyL2A', 'member', 1, 'Mr J Smith', 'Y'),
    (2, 'office@example.com', '$argon2id$v=19$m=65536,t=2,p=1$Dd8/Ah12zkpo9DgXP0PkpA$GupWWPO5o7Ztehwk5HhKNlUBJ/iGzUJAh9esnFu7fo4', 'staff', NULL, 'Membership office', 'Y');

-- Identity columns continue after the keys given above.
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN SELECT table_name, column_name FROM information_schema.columns
              WHERE table_schema = current_schema() AND is_identity = 'YES' LOOP
        EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), coalesce((SELECT max(%I) FROM %I), 0) + 1, false)',
                       c.table_name, c.column_name, c.column_name, c.table_name);
    END LOOP;
END
$$;
